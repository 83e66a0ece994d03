#pragma once
/// The roll scale, turned with the bank, and the sideslip ball.
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "helicopter/sim/BaseMfdRenderer.h"

namespace isles {
class Rigidbody;
}

namespace isles::rotorwing {

class RigidBodyController;

class RollBehavior final : public BaseMfdRenderer {
public:
    /// Degrees.
    float minRoll = -60, maxRoll = 60;
    /// The sideslip ball (optional).
    Ref<RectTransform> indicator;
    /// Degrees of sideslip at full deflection, and that deflection in canvas units.
    float maxSlip = 20, maxDeviation = 20;
    Ref<RigidBodyController> rbController;
    Ref<Rigidbody> rb;
    Ref<Transform> body;
    /// Degrees, as last drawn.
    float roll = 0, sideslip = 0;

    void setHcSetup(HelicopterSetup* iHcSetup) override;
    void updateRender() override;
};

}  // namespace isles::rotorwing
