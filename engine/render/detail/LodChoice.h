#pragma once
/// Which level of detail a batch draws: the coarsest whose distance every instance's box keeps.
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace isles::detail {

/// Metres from `eye` to the world-aligned box around `local` placed by `placement` (0 inside it).
float DistanceToBox(const Bounds& local, const Matrix4x4& placement, Vector3 eye);

/// The level of `mesh` (itself or one of its `lods`) that instances at `placements` draw for a
/// perspective eye at `eye`; the mesh itself when it has no levels or there are no instances.
const Mesh* ChooseLod(const Mesh& mesh, const std::vector<Matrix4x4>& placements, Vector3 eye);

}  // namespace isles::detail
