#pragma once
/// The world's creative catalogue made ready for the editor: placed objects carry a
/// CreativeBlock with their name id and a Snap with their snap points, previews carry a
/// CreativeTool, and each entry belongs to one panel of catalogue buttons.
#include <string>

#include "engine/scene/Scene.h"
#include "common/CatalogEntry.h"

namespace isles {

class Snap;

/// The catalogue panels of the editor.
enum class CatalogueTab { Tools, Challenge, Adventure, Zombie, Admin };

class EditorCatalogue {
public:
    /// The entry's placed template, marked for the editor and with its snap points.
    static Template Placed(const CatalogEntry& entry);
    /// Builds the preview of an entry under holder: a root with the CreativeTool and, under it,
    /// the see-through copy (TargetObj) with its snap points. Starts hidden.
    static GameObject* BuildPreview(Scene& scene, const CatalogEntry& entry, Transform* holder);
    /// The empty preview of the selection tool (entry 0).
    static GameObject* BuildSelectionTool(Scene& scene, Transform* holder);
    /// Gives an object a Snap listing its "SnapPoint..." descendants in hierarchy order; null when it has none.
    static Snap* AddSnapPoints(GameObject& root);
    /// The panel an entry's button goes in.
    static CatalogueTab TabOf(const std::string& nameId);
};

}  // namespace isles
