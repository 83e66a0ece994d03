/*
 * Checks a square grid of heights, samples it, and turns it into a Bullet heightfield or a list of
 * triangles. SetTerrainData stores either data that passed Valid or null, so the other collider
 * methods test only for null before dividing by resolution - 1. BuildShape and ShapeJob share one
 * builder, which gives the same shape whether it is built at once or later as a job.
 */
#include "engine/physics/TerrainCollider.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/physics/detail/Records.h"
#include "engine/scene/GameObject.h"

namespace isles {

bool TerrainData::Valid() const {
    if (resolution < 2 || heights.size() != size_t(resolution) * size_t(resolution)) return false;
    // Written as !(x > 0) so that NaN is refused too; size.y may be zero or negative.
    if (!(size.x > 0) || !(size.z > 0) || !std::isfinite(size.y)) return false;
    return std::all_of(heights.begin(), heights.end(), [](float h) { return std::isfinite(h); });
}

float TerrainData::SampleHeight(float x, float z) const {
    if (!Valid() || x < 0 || z < 0 || x > size.x || z > size.z) return 0;
    const float cells = float(resolution - 1);
    float gx = x / size.x * cells, gz = z / size.z * cells;
    // The clamp puts the far edge in the last cell: with 3 samples and x = size.x, gx is 2, ix
    // becomes 1 and fx is 1, so ix + 1 stays inside the grid.
    int ix = std::min(int(gx), resolution - 2), iz = std::min(int(gz), resolution - 2);
    float fx = gx - ix, fz = gz - iz;
    auto h = [&](int a, int b) { return heights[size_t(b) * resolution + a]; };
    float near = h(ix, iz) + (h(ix + 1, iz) - h(ix, iz)) * fx;
    float far = h(ix, iz + 1) + (h(ix + 1, iz + 1) - h(ix, iz + 1)) * fx;
    return (near + (far - near) * fz) * size.y;
}

void TerrainCollider::SetTerrainData(std::shared_ptr<const TerrainData> data) {
    if (data && !data->Valid()) {
        Debug::LogErrorf("TerrainCollider on '{}': terrain data refused (resolution {}, {} heights)", gameObject().name,
                         data->resolution, data->heights.size());
        data = nullptr;
    }
    data_ = std::move(data);
    ShapeChanged();
}

namespace {

/// The heightfield of a grid, with its accelerator; the terrain ignores the object's scale.
void BuildTerrainShape(const TerrainData& data, detail::ShapeHolder& out) {
    const int n = data.resolution;
    auto heights = std::make_shared<std::vector<float>>(data.heights.size());
    float lo = INFINITY, hi = -INFINITY;
    for (size_t i = 0; i < heights->size(); ++i) {
        float h = data.heights[i] * data.size.y;
        (*heights)[i] = h;
        lo = std::min(lo, h);
        hi = std::max(hi, h);
    }
    // Flat ground would give bounds of no thickness, so the top is raised slightly.
    if (hi - lo < 1e-4f) hi = lo + 1e-4f;
    auto shape = std::make_unique<btHeightfieldTerrainShape>(n, n, heights->data(), lo, hi, 1, false);
    // Bullet spaces samples 1 apart; 5 samples over 100 units make 4 cells of 25. The heights
    // already include size.y, hence the 1.
    shape->setLocalScaling(btVector3(data.size.x / (n - 1), 1, data.size.z / (n - 1)));
    shape->buildAccelerator();
    // Bullet centres a heightfield on its bounds; the grid starts at the object.
    out.offset.setOrigin(btVector3(data.size.x * 0.5f, (lo + hi) * 0.5f, data.size.z * 0.5f));
    out.shape = std::move(shape);
    // Bullet reads the heights through the raw pointer without copying them, so the vector must
    // live as long as the shape.
    out.keepAlive = std::move(heights);
}

}  // namespace

void TerrainCollider::BuildShape(detail::ShapeHolder& out, Vector3) const {
    if (data_) BuildTerrainShape(*data_, out);
}

std::function<void(detail::ShapeHolder&)> TerrainCollider::ShapeJob(Vector3) const {
    if (!data_) return {};
    // The job captures the shared data rather than this, so it stays valid if the collider gets
    // other data or is destroyed before it runs.
    return [data = data_](detail::ShapeHolder& out) { BuildTerrainShape(*data, out); };
}

void TerrainCollider::AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
    if (!data_) return;
    const int n = data_->resolution;
    const Vector3 origin = transform().TransformPoint(center());
    const float dx = data_->size.x / (n - 1), dz = data_->size.z / (n - 1);
    // The lists may already hold other geometry, so the new indices start after the existing
    // vertices.
    const int base = static_cast<int>(vertices.size());
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x)
            vertices.push_back(origin + Vector3{x * dx, data_->heights[size_t(z) * n + x] * data_->size.y, z * dz});
    for (int z = 0; z + 1 < n; ++z)
        for (int x = 0; x + 1 < n; ++x) {
            // With b one step along +z and c one along +x, cross(b - a, c - a) points up, out of
            // the ground. For n = 3 and base 0 the first cell gives 0, 3, 1 and 1, 3, 4.
            int a = base + z * n + x, b = a + n, c = a + 1, d = b + 1;
            indices.insert(indices.end(), {a, b, c, c, b, d});
        }
}

}  // namespace isles
