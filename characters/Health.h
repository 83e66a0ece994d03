#pragma once
/// A destructible target: a health bar while it stands, a wreck shown above it once its health
/// is gone.
#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class Slider;

class Health : public Behaviour {
public:
    /// Full health, taken from TheHealth when created.
    float MaxHealth = 100;
    /// Health left.
    float TheHealth = 100;
    /// The health bar (optional).
    Ref<Slider> HealthSlider;
    /// Where the wreck appears, from the target's position.
    Vector3 Offset{0, 5, 0};
    /// The main camera (the object tagged "MainCamera").
    Ref<Transform> Cam;
    /// Shown once destroyed.
    Ref<GameObject> DeadObjs;

    void Awake() override;
    void Update() override;
};

}  // namespace isles
