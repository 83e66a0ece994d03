/*
 * Turns a stage card from 180 degrees to 0 while ShouldMove is set, and otherwise puts it back
 * face-down every frame.
 */
#include "progression/CardMove.h"

#include "engine/core/Time.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"

namespace isles {

void CardMove::ResetState() {
    angles_ = kFaceDown;
    transform().SetLocalEulerAngles(angles_);
    ShouldMove = false;
}

void CardMove::LateUpdate() {
    if (ShouldMove) {
        // At the default 5 degrees per second the half turn takes 36 seconds. MoveTowards stops on
        // its target, so the exact comparison with 0 for the sparkle works.
        angles_ = Vector3::MoveTowards(angles_, Vector3::zero(), RotSpeed * Time::deltaTime());
        transform().SetLocalEulerAngles(angles_);
        if (Effects) Effects->SetActive(angles_.y == 0);
    } else {
        if (Effects) Effects->SetActive(false);
        angles_ = kFaceDown;
        transform().SetLocalEulerAngles(angles_);
    }
}

void CardMove::DeclareFields(FieldRegistry& f) {
    f.Field("ShouldMove", ShouldMove);
    f.Field("RotSpeed", RotSpeed);
    f.ReadOnly("Yaw", [this] { return FieldValue(angles_.y); });
}

}  // namespace isles
