/*
 * Turns the helicopter's height into needle angles and drum offsets at each redraw. The needles
 * use the height clamped to minAlt..maxAlt, while the drums use the unclamped height wrapped to
 * their own digits.
 */
#include "helicopter/sim/instruments/AltitudeDialBehavior.h"

#include <cmath>

#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "helicopter/sim/SimUnits.h"

namespace isles::rotorwing {

void AltitudeDialBehavior::setHcSetup(HelicopterSetup* iHcSetup) {
    BaseMfdRenderer::setHcSetup(iHcSetup);
    if (iHcSetup && !rb) rb = iHcSetup->gameObject().GetComponent<Rigidbody>();
}

void AltitudeDialBehavior::updateRender() {
    if (!rb) return;
    const float h = rb->transform().position().y * kFeetPerMetre;
    altitude = h;
    const float a = Mathf::Clamp(h, minAlt, maxAlt);
    // With the default -36 degrees, 250 ft puts this needle at -90 and the thousands needle at -9.
    if (needle100) needle100->SetLocalRotation(Quaternion::Euler(0, 0, rotationAtZero + rotationPer100Feet * a / 100));
    if (needle1000) needle1000->SetLocalRotation(Quaternion::Euler(0, 0, rotationAtZero + rotationPer100Feet * a / 1000));
    const float tens = Mathf::Repeat(h, 100), hundreds = Mathf::Repeat(h, 1000);
    if (rollingTens) rollingTens->anchoredPosition.y = translationPer20Feet * tens / 20;
    if (rollingHundreds) {
        float y = translationPer100Feet * std::floor(hundreds / 100);
        // The drum rests on a whole digit and rolls to the next over the last 10 ft: at 195 ft it
        // stands at 1.5 digits.
        if (tens > 90) y += translationPer100Feet * (tens - 90) / 10;
        rollingHundreds->anchoredPosition.y = y;
    }
    if (rollingTousands) {
        float y = translationPer1000Feet * std::floor(Mathf::Repeat(h, 10000) / 1000);
        // The same roll for the thousands, again within the last 10 ft: 1995 ft gives 1.5 digits.
        if (hundreds > 990) y += translationPer1000Feet * (hundreds - 990) / 10;
        rollingTousands->anchoredPosition.y = y;
    }
}

}  // namespace isles::rotorwing
