#pragma once
/// A hull vertex as the cutter sees it while it classifies one triangle.
#include "engine/core/Math.h"

namespace isles::Hullsim {

struct VertexData {
    /// Signed height above the water (m, negative below).
    float distance = 0;
    /// Position 0, 1 or 2 within its triangle.
    int index = 0;
    /// World-space position.
    Vector3 globalVertexPos;
};

}  // namespace isles::Hullsim
