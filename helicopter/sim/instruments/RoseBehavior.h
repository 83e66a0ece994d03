#pragma once
/// The compass rose: turns with the heading, shows the ground track and a three-digit heading
/// readout (north reads "360"), and labels its range rings.
#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "helicopter/sim/BaseMfdRenderer.h"

namespace isles {
class Rigidbody;
class Text;
}  // namespace isles

namespace isles::rotorwing {

class MfdRangeController;

class RoseBehavior final : public BaseMfdRenderer {
public:
    Ref<Transform> rose, trackBall;
    Ref<Transform> body;
    Ref<Rigidbody> rb;
    Ref<Text> readout;
    /// Degrees added to the rose's turn.
    float rotationAtZero = 0;
    /// Range ring labels, innermost first.
    std::vector<Ref<Text>> ranges;
    Ref<MfdRangeController> rangeController;
    /// Degrees, as last drawn: heading in 0.5..360.5, track in 0..360 relative to it.
    float heading = 0, track = 0;

    /// The readout for a heading in degrees.
    static std::string HeadingText(float heading);

    void setHcSetup(HelicopterSetup* iHcSetup) override;
    void updateRender() override;
};

}  // namespace isles::rotorwing
