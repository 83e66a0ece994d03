#pragma once
/// The distance scheduler: once per RefreshRate it switches vehicles, trailers, challenges,
/// boost pickups and coin groups on or off by their distance to a reference point, and gives
/// map icons, repair shops, price tags and safe positions their slow update.
#include <vector>

#include "core/IslandManager.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "vehicles/AutoShop.h"
#include "progression/Challenge.h"
#include "vehicles/VehiclePrice.h"
#include "progression/VehicleShop.h"
#include "vehicles/Trailer.h"
#include "vehicles/VehicleManagerOld.h"
#include "common/MapIcon.h"
#include "vehicles/SafePositions.h"

namespace isles {

class Optimisation : public Behaviour {
public:
    /// The fixed auto-repair shops.
    std::vector<Ref<GameObject>> Autos;
    /// Auto-repair shops added at run time (creative maps).
    std::vector<Ref<GameObject>> DynamicAutos;
    /// Autos then DynamicAutos, rebuilt when their live counts change.
    std::vector<Ref<GameObject>> GeneralAutos;
    std::vector<Ref<GameObject>> Vehicles;
    std::vector<Ref<GameObject>> TheTrailers;
    std::vector<Ref<Challenge>> TheChallenges;
    /// Objects with a DistanceOptimisation (coin groups add themselves).
    std::vector<Ref<GameObject>> TheCoins;
    /// The coin blocks of a loaded creative map.
    std::vector<Ref<GameObject>> CreativeCoins;
    /// Icons that only need the periodic refresh.
    std::vector<Ref<MapIcon>> TheIcons;
    /// Boost pickups.
    std::vector<Ref<GameObject>> TheBoost;
    Ref<IslandManager> IsLManager;
    /// Last measured distance.
    float Dist = 0;
    /// The reference point of this pass.
    Ref<GameObject> TheP;
    float RefreshRate = 1;
    /// Game time of the next pass.
    float timestamp = 0;
    float MinDist = 300;
    Ref<VehicleShop> TheShop;
    /// The stay-on override, shared by the trailer and vehicle passes.
    bool OverrideDisable = false;
    int cardsCollected = 0;

    /// Boost pickups stay on within this distance whatever MinDist is.
    static constexpr float kBoostDist = 300;
    /// Idle challenges stay on within this distance of their entry marker.
    static constexpr float kChallengeDist = 100;

    /// The scheduler on the object tagged "Optimizer", or null.
    static Optimisation* Find();
    /// Runs the passes when the refresh time has come; GameManager calls it every frame.
    void ManualUpdate();
    /// The card rule: unlocked by cards but not bought, or exactly 3 cards found.
    static bool CardOverride(int cardsCollected, int maxCards, int bought);

    void Awake() override;
    void DeclareFields(FieldRegistry& f) override;

private:
    struct VehicleSlot {
        Ref<GameObject> object;
        Ref<VehicleManagerOld> manager;
        Ref<SafePositions> safe;
        Ref<VehiclePrice> price;
        Ref<Trailer> trailer;
    };
    void Brains();
    void AutoShopOpt();
    void TrailerOpt();
    void ChallengeOpt();
    void CoinOpt();
    void IconOpt();
    void BoostOpt();
    void AddAutos();
    void VehicleOpt();
    void TheOverRide(const VehicleSlot& slot);
    float DistanceTo(const GameObject& go);
    static void Refresh(std::vector<VehicleSlot>& slots, const std::vector<Ref<GameObject>>& objects);

    std::vector<VehicleSlot> vehicles_, trailers_;
    Vector3 reference_{};
};

}  // namespace isles
