#pragma once
/// A regular grid of terrain heights over a rectangle of the x-z plane.
#include <vector>

#include "engine/core/Math.h"

namespace isles {

class Heightfield {
public:
    /// A grid of `columns` x `rows` samples covering `size` metres from `origin` (x, z).
    Heightfield(int columns, int rows, Vector2 origin, Vector2 size);

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    Vector2 origin() const { return origin_; }
    Vector2 size() const { return size_; }
    /// Height of sample (column, row); indices are clamped into the grid.
    float At(int column, int row) const;
    void Set(int column, int row, float height);
    /// World x-z of a sample.
    Vector2 SamplePosition(int column, int row) const;
    /// Bilinear height at a world x-z point (clamped to the edge outside the grid).
    float Sample(float x, float z) const;
    /// Upward unit normal at a world x-z point.
    Vector3 Normal(float x, float z) const;
    const std::vector<float>& heights() const { return heights_; }

private:
    int columns_, rows_;
    Vector2 origin_, size_;
    std::vector<float> heights_;
};

}  // namespace isles
