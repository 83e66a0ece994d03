/*
 * Slides the attitude tape by the helicopter's pitch, clamped to the range of the scale.
 */
#include "helicopter/sim/instruments/PitchBehavior.h"

#include "helicopter/sim/SimUnits.h"

namespace isles::rotorwing {

void PitchBehavior::setHcSetup(HelicopterSetup* iHcSetup) {
    BaseMfdRenderer::setHcSetup(iHcSetup);
    if (iHcSetup && !body) body = &iHcSetup->transform();
}

void PitchBehavior::updateRender() {
    if (!body || !rectT) return;
    // Wrapping has to come before clamping: an x angle of 350 becomes -350, then 10 degrees nose
    // up.
    pitch = Mathf::Clamp(SignedAngle(-body->eulerAngles().x), minPitch, maxPitch);
    rectT->anchoredPosition.y = positionAtZero + translationPer10Degrees * pitch / 10;
}

}  // namespace isles::rotorwing
