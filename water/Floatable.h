#pragma once
/// A loose body that drifts in water volumes: in water for 0.1 s after its last contact with
/// one, pushed towards the height at which it entered and freed of gravity meanwhile.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class Rigidbody;

class Floatable : public Behaviour {
public:
    /// The smallest depth below the entry height the water force divides by (m).
    static constexpr float MinDistToTop = 0.05f;

    bool InWater = false;
    /// Game time until which the body counts as in water.
    float WaterTimestamp = 0;
    Ref<Rigidbody> Rbdy;
    float WaterForce = 1000;
    /// The body's drag when it was created.
    float OrigiDrag = 0;
    /// The last water volume touched.
    Ref<GameObject> WaterBody;
    /// The body's height when it entered the water.
    float WaterHeight = 0;
    /// Entry height minus the current height.
    float DistToTop = 0;

    /// Keeps the body in water for another 0.1 s.
    void AddTime();

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter(Collider& other) override { Touch(other); }
    void OnTriggerStay(Collider& other) override { Touch(other); }
    void DeclareFields(FieldRegistry& f) override;

private:
    void Touch(Collider& other);

    float ownTimestamp_ = 0;  // like WaterTimestamp, but moved only by this body's own contacts
};

}  // namespace isles
