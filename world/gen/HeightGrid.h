#pragma once
/// The islands' ground as plain data: a square grid of heights over the x-z plane, with the
/// surface class of every cell. The sea is flat at height 0; samples below it are seabed.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace isles {

/// What the ground is made of; it picks the physic material and the colour.
enum class Surface : uint8_t { Seabed, Sand, Grass, Rock, Lava };

class HeightGrid {
public:
    HeightGrid() = default;
    /// `samples` x `samples` heights `spacing` metres apart, the first at (origin.x, origin.y).
    HeightGrid(int samples, float spacing, Vector2 origin);

    int samples() const { return samples_; }
    float spacing() const { return spacing_; }
    Vector2 origin() const { return origin_; }
    /// Edge length of the covered square in metres.
    float extent() const { return spacing_ * static_cast<float>(samples_ - 1); }

    /// Height of a sample; indices are clamped into the grid.
    float At(int column, int row) const;
    void Set(int column, int row, float height);
    /// World x-z of a sample.
    Vector2 PositionOf(int column, int row) const;
    /// Bilinear height at a world point (the edge value outside the grid).
    float Sample(float x, float z) const;
    /// Slope in degrees at a world point.
    float SlopeDegrees(float x, float z) const;
    /// Surface class of the sample nearest to a world point.
    Surface SurfaceAt(float x, float z) const;
    Surface SurfaceOf(int column, int row) const;
    void SetSurface(int column, int row, Surface s);
    /// Nearest sample index of a world coordinate along one axis, clamped.
    int ColumnOf(float x) const;
    int RowOf(float z) const;

    const std::vector<float>& heights() const { return heights_; }
    const std::vector<Surface>& surfaces() const { return surfaces_; }

private:
    int samples_ = 0;
    float spacing_ = 1;
    Vector2 origin_;
    std::vector<float> heights_;
    std::vector<Surface> surfaces_;
};

}  // namespace isles
