#pragma once
/// A heightfield whose grid starts at the object's position and extends along +x and +z
/// (rotation and scale of the object are ignored, as for terrains).
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

namespace isles {

/// A square grid of heights.
struct TerrainData {
    /// Samples per side (at least 2).
    int resolution = 2;
    /// Extent: x and z of the grid, y of a normalised height of 1.
    Vector3 size{1, 1, 1};
    /// resolution * resolution heights in 0..1, row by row along z (index z * resolution + x).
    std::vector<float> heights;

    /// World height above the terrain origin at a local (x, z), bilinear; 0 outside.
    float SampleHeight(float x, float z) const;
    /// True when the sizes agree and every height is finite.
    bool Valid() const;
};

class TerrainCollider final : public Collider {
public:
    const std::shared_ptr<const TerrainData>& terrainData() const { return data_; }
    /// Sets the heights; invalid data is refused with an error and leaves the collider empty.
    void SetTerrainData(std::shared_ptr<const TerrainData> data);

private:
    void BuildShape(detail::ShapeHolder& out, Vector3 scale) const override;
    std::function<void(detail::ShapeHolder&)> ShapeJob(Vector3 scale) const override;
    float Volume(Vector3) const override { return 0; }
    void AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;

    std::shared_ptr<const TerrainData> data_;
};

}  // namespace isles
