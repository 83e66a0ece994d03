#pragma once
/// The barometric altimeter: hundreds and thousands needles and rolling drums for tens,
/// hundreds and thousands of feet.
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "helicopter/sim/BaseMfdRenderer.h"

namespace isles {
class Rigidbody;
}

namespace isles::rotorwing {

class AltitudeDialBehavior final : public BaseMfdRenderer {
public:
    Ref<Transform> needle100, needle1000;
    /// Degrees at 0 ft, and per 100 ft on the hundreds needle (per 1000 ft on the other).
    float rotationAtZero = 0, rotationPer100Feet = -36;
    Ref<RectTransform> rollingTens, rollingHundreds, rollingTousands;
    float translationPer20Feet = 0, translationPer100Feet = 0, translationPer1000Feet = 0;
    /// ft: the needles' range.
    float minAlt = 0, maxAlt = 20000;
    Ref<Rigidbody> rb;
    /// ft, as last drawn.
    float altitude = 0;

    void setHcSetup(HelicopterSetup* iHcSetup) override;
    void updateRender() override;
};

}  // namespace isles::rotorwing
