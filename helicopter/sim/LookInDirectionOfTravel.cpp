/*
 * Takes yaw and roll from a LookAt along the aircraft's nose and replaces the pitch, so climbing
 * or diving does not tilt the view.
 */
#include "helicopter/sim/LookInDirectionOfTravel.h"

namespace isles::rotorwing {

void LookInDirectionOfTravel::LateUpdate() {
    if (!rootTransform) return;
    Transform& t = transform();
    t.LookAt(rootTransform->position() + rootTransform->forward() * 100.f);
    const Vector3 e = t.eulerAngles();
    t.SetEulerAngles({10, e.y, e.z});
}

}  // namespace isles::rotorwing
