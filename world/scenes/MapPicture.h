#pragma once
/// The islands drawn as a map for the map cameras: flat meshes in vertex colours lying at
/// height 0: ground tiles (the terrain's own colours with hill shading, shallow water at the
/// coasts) and one mesh of features (pavements, the runway, piers, lava, roads and building
/// footprints). Open sea is left out: the map cameras clear to the sea colour.
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"
#include "world/gen/WorldLayout.h"

namespace isles {

class MapPicture {
public:
    /// The colour the map cameras clear to: deep sea.
    static constexpr Color kDeepSea = Color::FromBytes(26, 84, 150);
    /// The colour of the shallowest water.
    static constexpr Color kShallowSea = Color::FromBytes(70, 180, 200);
    /// Roads as the map shows them.
    static constexpr Color kRoad = Color::FromBytes(236, 226, 196);

    /// The map meshes of a layout, the features last; `step` grid samples per map cell.
    static std::vector<std::shared_ptr<Mesh>> Build(const WorldLayout& w, int step = 2);
    /// The x-z rectangle holding every island and the runway.
    static Rect IslandBounds(const WorldLayout& w);
};

}  // namespace isles
