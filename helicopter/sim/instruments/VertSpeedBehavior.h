#pragma once
/// The vertical speed indicator: a needle over bands up to 6000 ft/min either way and a readout
/// in steps of 10; under 20 ft/min reads 0.
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "helicopter/sim/BaseMfdRenderer.h"

namespace isles {
class Rigidbody;
class Text;
}  // namespace isles

namespace isles::rotorwing {

class VertSpeedBehavior final : public BaseMfdRenderer {
public:
    Ref<Transform> needle;
    Ref<Rigidbody> rb;
    /// Needle angles (degrees) for a climb of that many ft/min; a descent mirrors them.
    float rotationAt0 = 0, rotationAt500 = 0, rotationAt1000 = 0, rotationAt2000 = 0, rotationAt4000 = 0,
          rotationAt6000 = 0;
    Ref<Text> readout;
    /// ft/min, as last drawn (after the dead band).
    float verticalSpeed = 0;
    int readoutValue = 0;

    float needleAngle(float feetPerMinute) const;

    void setHcSetup(HelicopterSetup* iHcSetup) override;
    void updateRender() override;
    void DeclareFields(FieldRegistry& f) override;
};

}  // namespace isles::rotorwing
