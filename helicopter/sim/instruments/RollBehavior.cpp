/*
 * Turns its own transform with the bank and shifts the ball by the angle between the ground track
 * and the heading. References set beforehand are kept; the rest come from the helicopter's setup
 * object.
 */
#include "helicopter/sim/instruments/RollBehavior.h"

#include <cmath>

#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "helicopter/sim/RigidBodyController.h"
#include "helicopter/sim/SimUnits.h"

namespace isles::rotorwing {

void RollBehavior::setHcSetup(HelicopterSetup* iHcSetup) {
    BaseMfdRenderer::setHcSetup(iHcSetup);
    if (!iHcSetup) return;
    if (!body) body = &iHcSetup->transform();
    if (!rb) rb = iHcSetup->gameObject().GetComponent<Rigidbody>();
    if (!rbController) rbController = iHcSetup->gameObject().GetComponent<RigidBodyController>();
}

void RollBehavior::updateRender() {
    if (!body) return;
    const Vector3 e = body->eulerAngles();
    roll = Mathf::Clamp(SignedAngle(-e.z), minRoll, maxRoll);
    transform().SetLocalRotation(Quaternion::Euler(0, 0, roll));
    // The ball is optional, so the roll scale is already turned by this point.
    if (!indicator || !rb) return;
    const Vector3 v = rb->velocity;
    // Sideslip needs a track to slip from: nothing shows while hovering.
    const bool moving = std::sqrt(v.x * v.x + v.z * v.z) > 0.1f;
    // A track of 10 degrees with a heading of 350 gives -340, which wraps to 20: full deflection
    // at the default maxSlip.
    sideslip = moving ? Mathf::Clamp(SignedAngle(std::atan2(v.x, v.z) * Rad2Deg - e.y), -maxSlip, maxSlip) : 0.f;
    indicator->anchoredPosition.x = Mathf::SafeDivide(sideslip, maxSlip) * maxDeviation;
}

}  // namespace isles::rotorwing
