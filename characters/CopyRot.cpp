/*
 * Writes world Euler angles outright each Update, and only once both sources are set.
 */
#include "characters/CopyRot.h"

namespace isles {

void CopyRot::Update() {
    if (!TargetRot || !ParentTransform) return;
    const Vector3 parent = ParentTransform->eulerAngles();
    transform().SetEulerAngles({TargetRot->eulerAngles().x * TheRot.x, parent.y, parent.z});
}

}  // namespace isles
