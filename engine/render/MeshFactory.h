#pragma once
/// Meshes built in code: primitives, grids, terrain from a heightfield, extruded outlines.
#include <memory>
#include <vector>

#include "engine/render/Heightfield.h"
#include "engine/render/Mesh.h"

namespace isles {

/// Vertex colours of terrain by height and slope.
struct TerrainPalette {
    Color seabed = Color::FromBytes(196, 178, 128);
    Color sand = Color::FromBytes(232, 212, 150);
    Color grass = Color::FromBytes(112, 164, 74);
    Color darkGrass = Color::FromBytes(66, 118, 60);
    Color rock = Color::FromBytes(128, 118, 108);
    Color snow = Color::FromBytes(240, 244, 248);
    float sandTop = 1.8f;         // metres above sea level
    float grassTop = 40.f;        // grass darkens toward this height
    float snowLine = 120.f;
    float rockSlopeDegrees = 34.f;
};

class MeshFactory {
public:
    /// Box centred on the origin.
    static std::shared_ptr<Mesh> Box(Vector3 size = Vector3::one());
    /// Upright cylinder centred on the origin.
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.f, int segments = 12);
    /// Upright cone, base at y = 0 (tree crowns, markers).
    static std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1.f, int segments = 10);
    /// Upright capsule centred on the origin; height includes both caps.
    static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.f, int segments = 12);
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 12, int rings = 8);
    /// Flat grid in the x-z plane centred on the origin, facing up.
    static std::shared_ptr<Mesh> Plane(Vector2 size, int cellsX = 1, int cellsZ = 1);
    /// Terrain surface of a heightfield (every `step`th sample), coloured by height and slope;
    /// texture coordinates are world x-z divided by `uvScale` metres.
    static std::shared_ptr<Mesh> Terrain(const Heightfield& field, const TerrainPalette& palette = {}, int step = 1,
                                         float uvScale = 8.f);
    /// Prism from a simple polygon outline in x-z (either winding), from y = 0 up to height.
    static std::shared_ptr<Mesh> Extrude(const std::vector<Vector2>& outline, float height);

    /// Terrain colour for a height and a slope in degrees.
    static Color TerrainColor(const TerrainPalette& palette, float height, float slopeDegrees);
    /// Triangulates a simple polygon (ear clipping): indices into the outline, three per triangle.
    static std::vector<uint32_t> Triangulate(const std::vector<Vector2>& outline);
};

}  // namespace isles
