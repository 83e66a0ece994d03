#pragma once
/// Where a player would click to reach a named UI object, for the scenario runner's `click`.
#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace isles {

class Scene;
class UiSystem;

/// The screen point (pixels, origin bottom-left) at the centre of the one shown UI object called
/// `name` ("PARENT/NAME" picks the one below an object called PARENT; a non-empty `showing` the one
/// with a shown text of exactly that), when a click there reaches it: nothing else lies in front
/// and it takes input. Otherwise nothing, with the reason in `error`.
std::optional<Vector2> FindClickPoint(Scene& scene, UiSystem& ui, const std::string& name, const std::string& showing,
                                      std::string& error);

}  // namespace isles
