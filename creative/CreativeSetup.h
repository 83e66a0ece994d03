#pragma once
/// Puts creative mode on a game scene being built: the CreativeManager on the GameController
/// object, the editor rig (preview holder, pivot, placement ray on the camera), the catalogue
/// previews, the holder of placed objects and the creative screens.
#include <vector>

#include "common/CatalogEntry.h"

namespace isles {

class CreativeManager;
class GameObject;
class Scene;
class Transform;

/// Builds creative mode into the scene. gameController carries the GameManager (its
/// CreativeMain becomes the main creative menu); catalogue is the placeable catalogue
/// (CreativeCatalog::Entries(), passed in so this module needs only the world's types and the
/// world may link it); camera is the main camera the placement ray rides on (the object tagged
/// "MainCamera" when null). Call it inside the scene's build, so Awake runs once every field is set.
CreativeManager* SetUpCreative(Scene& scene, GameObject& gameController, const std::vector<CatalogEntry>& catalogue,
                               Transform* camera = nullptr);

}  // namespace isles
