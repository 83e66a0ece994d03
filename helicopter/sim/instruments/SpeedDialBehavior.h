#pragma once
/// The airspeed dial: a needle over marks every 20 kt up to 200 (0 beyond), and rolling drums
/// for the ones, tens and hundreds.
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "helicopter/sim/BaseMfdRenderer.h"

namespace isles {
class Rigidbody;
}

namespace isles::rotorwing {

class SpeedDialBehavior final : public BaseMfdRenderer {
public:
    Ref<Transform> needle;
    /// Needle angles (degrees) at each 20-kt mark.
    float rotationAt0 = 0, rotationAt20 = 0, rotationAt40 = 0, rotationAt60 = 0, rotationAt80 = 0, rotationAt100 = 0,
          rotationAt120 = 0, rotationAt140 = 0, rotationAt160 = 0, rotationAt180 = 0, rotationAt200 = 0;
    /// Drums and their travel (canvas units) per digit step.
    Ref<RectTransform> rollingOnes, rollingTens, rollingHundreds;
    float translationPer1Kts = 0, translationPer10Kts = 0, translationPer100Kts = 0;
    Ref<Rigidbody> rb;
    /// kt, as last drawn.
    float speed = 0;

    /// Needle angle for a speed in knots.
    float needleAngle(float knots) const;

    void setHcSetup(HelicopterSetup* iHcSetup) override;
    void updateRender() override;
};

}  // namespace isles::rotorwing
