#pragma once
/// One placeable object of the creative catalogue: the world's templates fill the catalogue,
/// the map editor places from it.
#include <string>

#include "engine/scene/Scene.h"

namespace isles {

/// A catalogue entry: its name id (the map-file name), the height it sits above the placement
/// point, whether it keeps its real rotation, a see-through preview and the placed object with
/// snap points ("SnapPoint...") where blocks join.
struct CatalogEntry {
    std::string nameId;
    /// Height of the object's origin above the point the editor's ray hit, metres.
    float yPos = 0;
    bool useRealRot = false;
    Template preview;
    Template placed;
};

}  // namespace isles
