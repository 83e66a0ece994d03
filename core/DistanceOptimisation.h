#pragma once
/// Swaps an object between near and far forms for the scheduler: a coin group becomes a cheap
/// stand-by display beyond 200 m; other objects switch on and off around MinDist.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "progression/VehicleShop.h"

namespace isles {

class DistanceOptimisation : public Behaviour {
public:
    float MinDist = 100;
    Ref<GameObject> TheP;
    /// Whose distance is measured (object mode).
    Ref<Transform> TargetTransform;
    /// What is switched (object mode).
    Ref<GameObject> TheMesh;
    Ref<VehicleShop> TheShop;
    /// Coin-group mode.
    bool IsCoins = false;
    /// The real coins of the group.
    Ref<GameObject> TheCoins;
    /// The stand-by display shown from afar; it carries a Rotate.
    Ref<GameObject> CoinShow;
    /// On when far instead of when near.
    bool ReverseDist = false;
    bool OverrideDisable = false;
    int cardsCollected = 0;
    bool IsTrailer = false;

    /// Coin groups swap to the stand-by display beyond this distance whatever MinDist is.
    static constexpr float kCoinDist = 200;

    /// One scheduler step.
    void ManualUpdate();
    void Awake() override;
    void DeclareFields(FieldRegistry& f) override;

private:
    Vector3 PlayerPosition() const;
};

}  // namespace isles
