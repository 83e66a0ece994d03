#pragma once
/// The attitude tape: moves up and down with the pitch.
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "helicopter/sim/BaseMfdRenderer.h"

namespace isles::rotorwing {

class PitchBehavior final : public BaseMfdRenderer {
public:
    /// Canvas units: the tape's y at zero pitch, and its travel per 10 degrees.
    float positionAtZero = 0, translationPer10Degrees = 10;
    /// Degrees (nose up positive).
    float minPitch = -30, maxPitch = 30;
    Ref<Transform> body;
    /// Degrees, as last drawn.
    float pitch = 0;

    void setHcSetup(HelicopterSetup* iHcSetup) override;
    void updateRender() override;
};

}  // namespace isles::rotorwing
