/*
 * Stores terrain heights row by row and answers height and slope queries at any x-z point. Sample
 * blends the four grid heights around a point, and Normal takes its slopes from Sample.
 */
#include "engine/render/Heightfield.h"

#include <algorithm>

namespace isles {

// At least two samples each way, since spacing divides by the count minus one and Sample needs a
// whole cell.
Heightfield::Heightfield(int columns, int rows, Vector2 origin, Vector2 size)
    : columns_(std::max(columns, 2)), rows_(std::max(rows, 2)), origin_(origin), size_(size),
      heights_(static_cast<size_t>(columns_) * rows_, 0.f) {}

float Heightfield::At(int column, int row) const {
    column = std::clamp(column, 0, columns_ - 1);
    row = std::clamp(row, 0, rows_ - 1);
    return heights_[static_cast<size_t>(row) * columns_ + column];
}

void Heightfield::Set(int column, int row, float height) {
    // Unlike At, which clamps, a write outside the grid is dropped.
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return;
    heights_[static_cast<size_t>(row) * columns_ + column] = height;
}

Vector2 Heightfield::SamplePosition(int column, int row) const {
    return {origin_.x + size_.x * static_cast<float>(column) / (columns_ - 1),
            origin_.y + size_.y * static_cast<float>(row) / (rows_ - 1)};
}

float Heightfield::Sample(float x, float z) const {
    float fx = Mathf::Clamp(Mathf::SafeDivide(x - origin_.x, size_.x), 0.f, 1.f) * (columns_ - 1);
    float fz = Mathf::Clamp(Mathf::SafeDivide(z - origin_.y, size_.y), 0.f, 1.f) * (rows_ - 1);
    // The cap keeps the far edge in the last cell: with 5 columns, fx = 4 gives c = 3 and tx = 1.
    int c = std::min(static_cast<int>(fx), columns_ - 2), r = std::min(static_cast<int>(fz), rows_ - 2);
    float tx = fx - c, tz = fz - r;
    float h0 = Mathf::LerpUnclamped(At(c, r), At(c + 1, r), tx);
    float h1 = Mathf::LerpUnclamped(At(c, r + 1), At(c + 1, r + 1), tx);
    return Mathf::LerpUnclamped(h0, h1, tz);
}

Vector3 Heightfield::Normal(float x, float z) const {
    float dx = size_.x / (columns_ - 1), dz = size_.y / (rows_ - 1);
    // Height difference across two cells; a rise of 1 per metre along x gives (-1, 1, 0) before
    // normalising.
    float hx = Sample(x + dx, z) - Sample(x - dx, z);
    float hz = Sample(x, z + dz) - Sample(x, z - dz);
    return Vector3{-hx / (2 * dx), 1.f, -hz / (2 * dz)}.normalized();
}

}  // namespace isles
