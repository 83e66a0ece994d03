/*
 * Turns the rigid body's vertical velocity into ft/min and drives a needle and a rounded readout
 * from it. setHcSetup has to find the body first; until then updateRender leaves everything as it
 * was.
 */
#include "helicopter/sim/instruments/VertSpeedBehavior.h"

#include <cmath>
#include <string>

#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Text.h"
#include "helicopter/sim/SimUnits.h"

namespace isles::rotorwing {

void VertSpeedBehavior::setHcSetup(HelicopterSetup* iHcSetup) {
    BaseMfdRenderer::setHcSetup(iHcSetup);
    if (iHcSetup && !rb) rb = iHcSetup->gameObject().GetComponent<Rigidbody>();
}

float VertSpeedBehavior::needleAngle(float v) const {
    const float at[] = {0, 500, 1000, 2000, 4000, 6000};
    const float to[] = {rotationAt0, rotationAt500, rotationAt1000, rotationAt2000, rotationAt4000, rotationAt6000};
    const float magnitude = Interpolate(std::fabs(v), at, to);
    // The table is looked up by magnitude, so one set of angles serves both directions; a climb
    // takes the negated angle.
    return v > 0 ? -magnitude : magnitude;
}

void VertSpeedBehavior::updateRender() {
    if (!rb) return;
    float v = rb->velocity.y * kFeetPerMinutePerMetrePerSecond;
    // Applied before the needle and the readout, so both rest at zero together.
    if (v > -20 && v < 20) v = 0;
    verticalSpeed = v;
    if (needle) needle->SetLocalRotation(Quaternion::Euler(0, 0, needleAngle(v)));
    // Rounds to tens: 1234 becomes 123.4, then 123, then 1230.
    readoutValue = Mathf::RoundToInt(v / 10) * 10;
    if (readout) readout->text = std::to_string(readoutValue);
}

void VertSpeedBehavior::DeclareFields(FieldRegistry& f) {
    f.Field("verticalSpeed", verticalSpeed);
    f.Field("readoutValue", readoutValue);
}

}  // namespace isles::rotorwing
