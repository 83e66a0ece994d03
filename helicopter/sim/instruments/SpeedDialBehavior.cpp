/*
 * Draws the airspeed dial from the helicopter's rigid body. Each updateRender turns the velocity
 * into forward knots, sets the needle and then scrolls the three drums from that one speed. Until
 * setHcSetup has supplied a body, nothing is drawn.
 */
#include "helicopter/sim/instruments/SpeedDialBehavior.h"

#include <cmath>

#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "helicopter/sim/SimUnits.h"

namespace isles::rotorwing {

void SpeedDialBehavior::setHcSetup(HelicopterSetup* iHcSetup) {
    BaseMfdRenderer::setHcSetup(iHcSetup);
    if (iHcSetup && !rb) rb = iHcSetup->gameObject().GetComponent<Rigidbody>();
}

float SpeedDialBehavior::needleAngle(float s) const {
    // Past the last mark the angle is a literal 0, not rotationAt0 or rotationAt200.
    if (s > 200) return 0;
    const float at[] = {0, 20, 40, 60, 80, 100, 120, 140, 160, 180, 200};
    const float to[] = {rotationAt0,   rotationAt20,  rotationAt40,  rotationAt60,  rotationAt80, rotationAt100,
                        rotationAt120, rotationAt140, rotationAt160, rotationAt180, rotationAt200};
    return Interpolate(s, at, to);
}

void SpeedDialBehavior::updateRender() {
    if (!rb) return;
    const Transform& body = rb->transform();
    // Undoing only the yaw leaves z as horizontal speed along the heading, whatever the pitch or
    // roll; flying backwards then clamps to 0.
    const Vector3 v = Quaternion::Euler(0, -body.eulerAngles().y, 0) * rb->velocity;
    speed = std::max(v.z * kKnotsPerMetrePerSecond, 0.f);
    if (needle) needle->SetLocalRotation(Quaternion::Euler(0, 0, needleAngle(speed)));
    const float ones = std::fmod(speed, 10.f), tens = std::fmod(speed, 100.f);
    if (rollingOnes) rollingOnes->anchoredPosition.y = translationPer1Kts * ones;
    if (rollingTens) {
        float y = translationPer10Kts * std::floor(tens / 10);
        // The tens drum turns only during the last knot: 19.5 gives 1 + 0.5 = 1.5 steps, meeting
        // the 2 steps of 20 without a jump.
        if (ones > 9) y += translationPer10Kts * (ones - 9);
        rollingTens->anchoredPosition.y = y;
    }
    if (rollingHundreds) {
        float y = translationPer100Kts * std::floor(std::fmod(speed, 1000.f) / 100);
        // Same carry for the hundreds: 99.5 gives half a step and 100 a whole one.
        if (tens > 99) y += translationPer100Kts * (tens - 99);
        rollingHundreds->anchoredPosition.y = y;
    }
}

}  // namespace isles::rotorwing
