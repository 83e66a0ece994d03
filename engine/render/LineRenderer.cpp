/*
 * Registers lines for drawing and supplies their points in world space.
 */
#include "engine/render/LineRenderer.h"

#include "engine/render/detail/RenderRegistry.h"
#include "engine/scene/Transform.h"

namespace isles {

std::vector<Vector3> LineRenderer::WorldPositions() const {
    std::vector<Vector3> out = positions;
    if (!useWorldSpace)
        for (auto& p : out) p = transform().TransformPoint(p);
    // Works on the copy, leaving positions unchanged: A, B, C becomes A, B, C, A.
    if (loop && out.size() > 2) out.push_back(out.front());
    return out;
}

void LineRenderer::OnEnable() { detail::RenderRegistry::Add(this); }
void LineRenderer::OnDisable() { detail::RenderRegistry::Remove(this); }

}  // namespace isles
