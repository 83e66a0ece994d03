/*
 * Records where a moving object has been as a queue of timed points, and is listed in the render
 * registry only while enabled.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/core/Time.h"
#include "engine/render/detail/RenderRegistry.h"
#include "engine/scene/Transform.h"

namespace isles {

// Points are stored oldest first, so checking the front suffices. Expiry precedes the emitting
// test, letting a stopped trail run out.
void TrailRenderer::Sample(float now) {
    while (!points_.empty() && now - points_.front().birth > time) points_.pop_front();
    if (!emitting) return;
    Vector3 p = transform().position();
    if (points_.empty() || Vector3::Distance(points_.back().position, p) >= minVertexDistance) points_.push_back({p, now});
}

void TrailRenderer::LateUpdate() { Sample(Time::time()); }
void TrailRenderer::OnEnable() { detail::RenderRegistry::Add(this); }
void TrailRenderer::OnDisable() { detail::RenderRegistry::Remove(this); }

}  // namespace isles
