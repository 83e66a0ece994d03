/*
 * Shows the rotor speed as a needle, a number and a chain of arc pieces, all in one warning
 * colour. The speed is first turned into a dial angle, and both the colour and the arcs are
 * derived from that angle, so the colour bands are set in degrees and not in percent.
 */
#include "helicopter/sim/instruments/RotorSpeedBeavior.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "helicopter/sim/RotorRotator.h"
#include "helicopter/sim/SimUnits.h"

namespace isles::rotorwing {
namespace {

// Whether the angle lies between the zero mark and a boundary, whichever way the dial turns.
bool UpTo(float angle, float zero, float boundary) {
    return angle >= std::min(zero, boundary) && angle <= std::max(zero, boundary);
}

}  // namespace

void RotorSpeedBeavior::setHcSetup(HelicopterSetup* iHcSetup) {
    BaseMfdRenderer::setHcSetup(iHcSetup);
    if (iHcSetup && !rotorRotator) rotorRotator = iHcSetup->gameObject().GetComponentInChildren<RotorRotator>(true);
}

// Uneven dial marks are joined by straight pieces: 75 % lands midway between the 50 and 100 marks,
// and anything above 110 % stays at the last mark.
float RotorSpeedBeavior::needleAngle(float r) const {
    const float at[] = {0, 50, 100, 110};
    const float to[] = {rotationAt0, rotationAt50, rotationAt100, rotationAt110};
    return Interpolate(r, at, to);
}

// Every band is measured from the zero mark, so the bands overlap and the nearest boundary must be
// tested first. Past the last boundary the colour is red again.
Color RotorSpeedBeavior::colourAt(float a) const {
    if (UpTo(a, rotationAt0, lowerRedAngleBoundary)) return red;
    if (UpTo(a, rotationAt0, lowerYellowAngleBoundary)) return yellow;
    if (UpTo(a, rotationAt0, upperYellowAngleBoundary)) return green;
    if (UpTo(a, rotationAt0, upperRedAngleBoundary)) return yellow;
    return red;
}

void RotorSpeedBeavior::updateRender() {
    const float r = rotorRotator ? std::fabs(rotorRotator->getRotorSpeed()) : 0.f;
    needleAngleShown = needleAngle(r);
    colourShown = colourAt(needleAngleShown);
    // The readout is scaled by 1.05, so 100 % rotor speed shows 105.
    readoutValue = static_cast<int>(std::floor(r * 1.05f + 0.5f));
    if (needle) needle->SetLocalRotation(Quaternion::Euler(0, 0, needleAngleShown));
    if (readout) {
        readout->text = std::to_string(readoutValue);
        readout->color = colourShown;
    }
    for (auto& img : needleImages)
        if (img) img->color = colourShown;
    for (auto& img : arcImages)
        if (img) img->color = colourShown;
    float a = needleAngleShown;
    // The first arc sits at the needle and each next one is offset by arcAngularWidth, held within
    // -360..0. After an arc lands on 0, the next starts from the needle again: a needle at -100
    // and a width of -45 give -100, -55, -10, 0, -100.
    for (auto& arc : arcs) {
        const float shown = Mathf::Clamp(a, -360.f, 0.f);
        if (arc) arc->SetLocalRotation(Quaternion::Euler(0, 0, shown));
        a = shown == 0 ? needleAngleShown : shown - arcAngularWidth;
    }
}

}  // namespace isles::rotorwing
