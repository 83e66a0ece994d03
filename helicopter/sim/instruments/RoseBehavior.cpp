/*
 * Turns the rose by the heading and the track marker by the direction of travel relative to the
 * nose, then refreshes the heading readout and the ring labels. All of it is worked out anew at
 * each redraw, and parts that are not set are skipped.
 */
#include "helicopter/sim/instruments/RoseBehavior.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/Format.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "helicopter/sim/MfdRangeController.h"
#include "helicopter/sim/SimUnits.h"

namespace isles::rotorwing {
namespace {

// 0.5..360.5, so north reads 360 rather than 000.
float HeadingRange(float yaw) { return Mathf::Repeat(yaw - 0.5f, 360) + 0.5f; }

}  // namespace

// Rounds to the nearest degree: 0 becomes 360 and reads "360", while 0.7 reads "001". The range
// ends below 360.5, so "361" cannot appear.
std::string RoseBehavior::HeadingText(float h) {
    return fmt::format("{:03d}", static_cast<int>(std::floor(HeadingRange(h) + 0.5f)));
}

void RoseBehavior::setHcSetup(HelicopterSetup* iHcSetup) {
    BaseMfdRenderer::setHcSetup(iHcSetup);
    if (!iHcSetup) return;
    if (!body) body = &iHcSetup->transform();
    if (!rb) rb = iHcSetup->gameObject().GetComponent<Rigidbody>();
}

void RoseBehavior::updateRender() {
    if (!body) return;
    heading = HeadingRange(body->eulerAngles().y);
    if (rose) rose->SetLocalRotation(Quaternion::Euler(0, 0, heading + rotationAtZero));
    if (readout) readout->text = HeadingText(heading);
    if (trackBall && rb) {
        // Undoing the heading turns the world velocity into one seen from the nose, with z ahead
        // and x to the right.
        const Vector3 v = Quaternion::Euler(0, -heading, 0) * rb->velocity;
        // Equal speed ahead and to the right is 45 degrees, negated and wrapped to 315.
        track = Mathf::Repeat(-std::atan2(v.x, v.z) * Rad2Deg, 360);
        trackBall->SetLocalRotation(Quaternion::Euler(0, 0, track));
        trackBall->gameObject().SetActive(std::fabs(v.z) > 0.1f);
    }
    if (rangeController && !ranges.empty()) {
        const float selected = rangeController->getRange();
        // Rings divide the range evenly: four labels at a range of 10 read 2.5, 5, 7.5 and 10. An
        // empty entry still counts as a ring.
        for (size_t i = 0; i < ranges.size(); ++i)
            if (ranges[i]) ranges[i]->text = Format::G7(selected / static_cast<float>(ranges.size()) * static_cast<float>(i + 1));
    }
}

}  // namespace isles::rotorwing
