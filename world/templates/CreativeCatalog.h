#pragma once
/// The creative mode's placeable objects: each entry has its name id (the map-file name), the
/// height it sits above the placement point, whether it keeps its real rotation, a see-through
/// preview and the placed object with snap points ("SnapPoint...") where blocks join.
#include <string>
#include <vector>

#include "engine/scene/Scene.h"

namespace isles {

struct CatalogEntry {
    std::string nameId;
    /// Height of the object's origin above the point the editor's ray hit.
    float yPos = 0;
    bool useRealRot = false;
    Template preview;
    Template placed;
};

class CreativeCatalog {
public:
    /// Every entry, in the editor's button order.
    static const std::vector<CatalogEntry>& Entries();
    /// The entry with a name id, or null.
    static const CatalogEntry* Find(const std::string& nameId);
};

}  // namespace isles
