/*
 * Starts collider shape jobs on other threads and later hands a finished shape over at most once,
 * waiting if its job still runs, provided the collider, its shape version and its scale have not
 * changed.
 */
#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/detail/WorldImpl.h"
#include "engine/scene/GameObject.h"

namespace isles::detail {

void WorldImpl::BuildAhead(const std::vector<Collider*>& colliders) {
    // Shapes of colliders gone before they registered are dropped here.
    std::erase_if(ahead_, [](const auto& entry) { return !entry.second.ref; });
    for (Collider* c : colliders) {
        if (!c || (c->rec_ && !c->rec_->shapeDirty)) continue;
        const Vector3 scale = c->transform().lossyScale();
        std::function<void(ShapeHolder&)> job = c->ShapeJob(scale);
        if (!job) continue;
        AheadShape& ahead = ahead_[c];
        ahead.ref = Ref<Collider>(c);
        ahead.scale = scale;
        ahead.shapeVersion = c->shapeVersion_;
        ahead.shape = std::async(std::launch::async, [job = std::move(job)] {
            ShapeHolder out;
            job(out);
            return out;
        });
    }
}

bool WorldImpl::TakeShapeBuiltAhead(const Collider* c, Vector3 scale, ShapeHolder& out) {
    auto it = ahead_.find(c);
    if (it == ahead_.end()) return false;
    AheadShape ahead = std::move(it->second);
    ahead_.erase(it);
    // Entries are keyed by address, so the ref tells a new collider from a dead one whose address
    // it reused. The entry is already out of the map, so a mismatch discards the result.
    if (ahead.ref.get() != c || ahead.shapeVersion != c->shapeVersion_ || !(ahead.scale == scale)) return false;
    out = ahead.shape.get();
    return true;
}

}  // namespace isles::detail
