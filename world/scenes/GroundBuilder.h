#pragma once
/// Turns the layout's ground into scene objects: the terrain (drawn in tiles, one terrain
/// collider, sand and lava surfaces with their named physic materials), the two sea and the two
/// lava variants, the road surfaces, pavements and the runway; and the triangles the navmesh
/// is built from.
#include <vector>

#include "engine/scene/Scene.h"
#include "world/gen/WorldLayout.h"

namespace isles {

class GroundBuilder {
public:
    /// Physic material names the game compares against.
    static constexpr const char* kSand = "Sand (Instance)";
    static constexpr const char* kGrass = "Grass (Instance)";
    static constexpr const char* kLava = "Lava (Instance)";

    /// Returns the "Ground" object everything is built under.
    static GameObject* Build(Scene& scene, const WorldLayout& layout);
    /// Walkable triangles of the navmesh areas (ground and building blocks).
    static void NavGeometry(const WorldLayout& layout, std::vector<Vector3>& vertices, std::vector<int>& indices);

private:
    static void Terrain(Scene& scene, const WorldLayout& layout, Transform* parent);
    static void Water(Scene& scene, const WorldLayout& layout, Transform* parent);
    static void Lava(Scene& scene, const WorldLayout& layout, Transform* parent);
    static void Roads(Scene& scene, const WorldLayout& layout, Transform* parent);
};

}  // namespace isles
