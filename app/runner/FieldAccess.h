#pragma once
/// Finds objects and fields the way scripts name them: an object by name, by "tag:NAME", by tag,
/// or by a component type; a field among the object's built-ins (active, position, rotation,
/// localPosition, layer, tag, name) or the fields its components declare.
#include <optional>
#include <string>

#include "engine/scene/Fields.h"
#include "engine/scene/Scene.h"

namespace isles {

/// A resolved field: read it, and write it unless read-only.
struct FieldHandle {
    std::string owner;  // "Player" or "Player/GameManager" for messages
    FieldEntry entry;
};

/// Finds an object by name (inactive ones too), "tag:NAME", or tag; null when none matches.
GameObject* FindScriptObject(Scene& scene, const std::string& spec);

/// Resolves "OBJECT.FIELD", or "OBJECT.FIELD.x" (y, z) for one axis of a vector field (read-only);
/// on failure returns nothing and says why in `error`.
std::optional<FieldHandle> ResolveField(Scene& scene, const std::string& path, std::string& error);

/// Compares two values with a script operator; numbers numerically (floats with a small
/// tolerance for == and !=), vectors component-wise for == and !=, text by its characters.
bool CompareFieldValues(const FieldValue& actual, const std::string& op, const FieldValue& expected);

}  // namespace isles
