#pragma once
/// Copies a scaled pitch from one transform and yaw and roll from another.
#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class CopyRot : public Behaviour {
public:
    /// Source of the pitch.
    Ref<Transform> TargetRot;
    /// Pitch scale in x (y and z unused).
    Vector3 TheRot{1, 0, 0};
    /// Kept for the scene; not read.
    Vector3 Offset{};
    /// Source of yaw and roll.
    Ref<Transform> ParentTransform;

    void Update() override;
};

}  // namespace isles
