#pragma once
/// The preview of one catalogue entry in the map editor: the visible see-through copy that
/// follows the placement ray, its rotation from the rotate buttons, and the template a
/// placement copies.
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"

namespace isles {

class CreativeTool : public Behaviour {
public:
    /// The visible preview; placed copies take its position and rotation.
    Ref<Transform> TargetObj;
    /// Height of the preview holder when the ray hits nothing.
    float YPos = 10;
    /// The preview's rotation in degrees, set by the rotate buttons.
    Vector3 LocalRot{};
    /// LocalRot is a world rotation rather than one relative to the holder.
    bool UseRealRot = false;
    /// What a placement copies (its root carries a CreativeBlock).
    Template Part;
    /// The NameId of the CreativeBlock that Part makes, for reading map files.
    std::string PartNameId;

    /// Turns the preview to LocalRot.
    void ApplyRotation();

    void Update() override;
    void DeclareFields(FieldRegistry& f) override;
};

}  // namespace isles
