/*
 * Keeps ground heights and surface classes in two parallel arrays, stored row by row, and answers
 * lookups by sample index or by world position. Index reads clamp to the border, while writes
 * outside the grid are dropped. World x maps to columns and world z to rows, so the y of the 2D
 * origin stands for world z. Slopes build on bilinear samples, which in turn build on clamped
 * index reads.
 */
#include "world/gen/HeightGrid.h"

#include <cmath>

namespace isles {

HeightGrid::HeightGrid(int samples, float spacing, Vector2 origin)
    : samples_(samples), spacing_(spacing), origin_(origin),
      heights_(static_cast<size_t>(samples) * samples, 0.f),
      surfaces_(static_cast<size_t>(samples) * samples, Surface::Seabed) {}

float HeightGrid::At(int column, int row) const {
    column = Mathf::Clamp(column, 0, samples_ - 1);
    row = Mathf::Clamp(row, 0, samples_ - 1);
    return heights_[static_cast<size_t>(row) * samples_ + column];
}

void HeightGrid::Set(int column, int row, float height) {
    // Dropped rather than clamped, so a write that overlaps the border cannot overwrite edge
    // samples.
    if (column < 0 || row < 0 || column >= samples_ || row >= samples_) return;
    heights_[static_cast<size_t>(row) * samples_ + column] = height;
}

Vector2 HeightGrid::PositionOf(int column, int row) const {
    return {origin_.x + column * spacing_, origin_.y + row * spacing_};
}

float HeightGrid::Sample(float x, float z) const {
    float fx = Mathf::Clamp((x - origin_.x) / spacing_, 0.f, static_cast<float>(samples_ - 1));
    float fz = Mathf::Clamp((z - origin_.y) / spacing_, 0.f, static_cast<float>(samples_ - 1));
    // Stopping at the second to last sample keeps c + 1 inside the grid; on the far edge tx
    // becomes 1 and the last sample comes back.
    int c = std::min(static_cast<int>(fx), samples_ - 2);
    int r = std::min(static_cast<int>(fz), samples_ - 2);
    float tx = fx - c, tz = fz - r;
    float a = Mathf::LerpUnclamped(At(c, r), At(c + 1, r), tx);
    float b = Mathf::LerpUnclamped(At(c, r + 1), At(c + 1, r + 1), tx);
    return Mathf::LerpUnclamped(a, b, tz);
}

float HeightGrid::SlopeDegrees(float x, float z) const {
    float d = spacing_;
    float dx = (Sample(x + d, z) - Sample(x - d, z)) / (2 * d);
    float dz = (Sample(x, z + d) - Sample(x, z - d)) / (2 * d);
    // A rise of 1 over a run of 1 gives atan(1), so 45 degrees.
    return std::atan(std::sqrt(dx * dx + dz * dz)) * Rad2Deg;
}

int HeightGrid::ColumnOf(float x) const {
    return Mathf::Clamp(static_cast<int>(std::lround((x - origin_.x) / spacing_)), 0, samples_ - 1);
}

int HeightGrid::RowOf(float z) const {
    return Mathf::Clamp(static_cast<int>(std::lround((z - origin_.y) / spacing_)), 0, samples_ - 1);
}

Surface HeightGrid::SurfaceAt(float x, float z) const { return SurfaceOf(ColumnOf(x), RowOf(z)); }

Surface HeightGrid::SurfaceOf(int column, int row) const {
    column = Mathf::Clamp(column, 0, samples_ - 1);
    row = Mathf::Clamp(row, 0, samples_ - 1);
    return surfaces_[static_cast<size_t>(row) * samples_ + column];
}

void HeightGrid::SetSurface(int column, int row, Surface s) {
    if (column < 0 || row < 0 || column >= samples_ || row >= samples_) return;
    surfaces_[static_cast<size_t>(row) * samples_ + column] = s;
}

}  // namespace isles
