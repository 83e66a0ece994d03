/*
 * Picks one level of detail for a whole batch, judged by the instance whose box is nearest to the
 * eye, so one close instance keeps every other at its level.
 */
#include "engine/render/detail/LodChoice.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace isles::detail {

float DistanceToBox(const Bounds& local, const Matrix4x4& placement, Vector3 eye) {
    const Vector3 c = placement.MultiplyPoint3x4(local.center), e = local.extents;
    float gap[3];
    const float eyeAt[3] = {eye.x, eye.y, eye.z}, centreAt[3] = {c.x, c.y, c.z};
    for (int row = 0; row < 3; ++row) {
        // Absolute matrix entries give the turned box's reach along this world axis: half extents
        // of 1 turned 45 degrees about y reach about 1.41 in x.
        float half = std::fabs(placement.at(row, 0)) * e.x + std::fabs(placement.at(row, 1)) * e.y + std::fabs(placement.at(row, 2)) * e.z;
        gap[row] = std::max(0.f, std::fabs(eyeAt[row] - centreAt[row]) - half);
    }
    return std::sqrt(gap[0] * gap[0] + gap[1] * gap[1] + gap[2] * gap[2]);
}

const Mesh* ChooseLod(const Mesh& mesh, const std::vector<Matrix4x4>& placements, Vector3 eye) {
    if (mesh.lods.empty() || placements.empty()) return &mesh;
    float nearest = std::numeric_limits<float>::max();
    for (const Matrix4x4& m : placements) nearest = std::min(nearest, DistanceToBox(mesh.bounds(), m, eye));
    const Mesh* chosen = &mesh;
    // The last level that passes wins, so `lods` must run from near to far.
    for (const MeshLod& lod : mesh.lods)
        if (lod.mesh && nearest >= lod.fromDistance) chosen = lod.mesh.get();
    return chosen;
}

}  // namespace isles::detail
