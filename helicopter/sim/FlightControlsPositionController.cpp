/*
 * Turns the input axes into smoothed control positions, which the flight physics reads, and poses
 * the cockpit parts to match. Collective and pedals follow set-points that stay where the input
 * left them, while the cyclic follows its axes directly. Positions move before the set-points do,
 * so a set-point change shows from the next frame.
 */
#include "helicopter/sim/FlightControlsPositionController.h"

#include <algorithm>

#include "engine/core/Input.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/scene/Fields.h"

namespace isles::rotorwing {
namespace {

// A set-point moves while its input is held, towards the end the input points at.
float Nudge(float setPoint, float input) {
    // A set-point stops exactly at 1 or -1 and can still be moved back from there. The change is
    // per call, in proportion to the input.
    if (input > 0 && setPoint < 1) return std::min(setPoint + FlightControlsPositionController::kSetPointRate * input, 1.f);
    if (input < 0 && setPoint > -1) return std::max(setPoint + FlightControlsPositionController::kSetPointRate * input, -1.f);
    return setPoint;
}

// The position is limited first, so 0.5 of a maximum of 20 gives 10 and a position of 3 gives 20.
// The maximum must not be negative.
float PartAngle(float position, float maximum) {
    return Mathf::Clamp(Mathf::Clamp(position, -1.f, 1.f) * maximum, -maximum, maximum);
}

void SetLocalX(Transform& t, float x) {
    Vector3 e = t.localEulerAngles();
    t.SetLocalEulerAngles({x, e.y, e.z});
}

}  // namespace

void FlightControlsPositionController::Update() {
    // At 60 frames per second this closes about 8 % of the gap per frame.
    const float k = Time::deltaTime() * 5;
    pedalsPosition = Mathf::Lerp(pedalsPosition, PedalFloat, k);
    collectivePosition = Mathf::Lerp(collectivePosition, CollectiveFloat, k);
    cyclicXPosition = Mathf::Lerp(cyclicXPosition, Input::GetAxis(cyclicXAxis), k);
    cyclicYPosition = Mathf::Lerp(cyclicYPosition, Input::GetAxis(cyclicYAxis), k);
    MoveSetPoints();
    TurnParts();
}

void FlightControlsPositionController::MoveSetPoints() {
    // Left shift / left control (or the triggers) and E / Q (or the left stick) hold the axes.
    CollectiveFloat = Nudge(CollectiveFloat, Input::GetAxisRaw(collectiveAxis));
    PedalFloat = Nudge(PedalFloat, Input::GetAxisRaw(pedalsAxis));
}

void FlightControlsPositionController::TurnParts() {
    pedalsRotation = PartAngle(pedalsPosition, maximumPedalsRotation);
    cyclicXRotation = PartAngle(cyclicXPosition, maximumCyclicXRotation);
    cyclicYRotation = PartAngle(cyclicYPosition, maximumCyclicYRotation);
    collectiveRotation = PartAngle(collectivePosition, maximumCollectiveRotation);
    // The pedal sets turn in opposite directions, as linked pedals do.
    for (auto& p : leftPedals)
        if (p) SetLocalX(*p, -pedalsRotation);
    for (auto& p : rightPedals)
        if (p) SetLocalX(*p, pedalsRotation);
    for (auto& s : cyclicSticks)
        if (s) {
            // Both cyclic axes share one rotation, so they are written together; y keeps its
            // mounting angle.
            Vector3 e = s->localEulerAngles();
            s->SetLocalEulerAngles({cyclicYRotation, e.y, -cyclicXRotation});
        }
    for (auto& l : collectiveLevers)
        if (l) SetLocalX(*l, collectiveRotation);
}

void FlightControlsPositionController::DeclareFields(FieldRegistry& f) {
    f.Field("CollectiveFloat", CollectiveFloat);
    f.Field("PedalFloat", PedalFloat);
    f.Field("collectivePosition", collectivePosition);
    f.Field("pedalsPosition", pedalsPosition);
    f.Field("cyclicXPosition", cyclicXPosition);
    f.Field("cyclicYPosition", cyclicYPosition);
}

}  // namespace isles::rotorwing
