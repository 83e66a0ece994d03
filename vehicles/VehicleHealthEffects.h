#pragma once
/// Damage smoke of the vehicle above it, by its health ratio: light below 80 %, heavy below
/// 50 %, critical below 20 %, exactly one of them at a time.
#include <array>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class VehicleManagerFace;

class VehicleHealthEffects : public Behaviour {
public:
    /// Health ÷ MaxHealth (0 when MaxHealth is 0).
    float HealthRatio = 1;
    /// Light, heavy and critical damage effects.
    std::array<Ref<GameObject>, 3> TheEffects;

    /// The effect shown at a health ratio: 0, 1 or 2, or -1 for none.
    static int EffectFor(float ratio);

    void Awake() override;
    void Update() override;

private:
    Ref<VehicleManagerFace> vehicle_;
};

}  // namespace isles
