#pragma once
/// Turns the touching pairs of each step into enter / stay / exit callbacks (private).
#include <BulletCollision/BroadphaseCollision/btDispatcher.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/physics/Collision.h"
#include "engine/scene/Ref.h"

namespace isles::detail {

struct ColliderRec;

class ContactTracker {
public:
    /// Reads this step's manifolds, then sends the callbacks.
    void Update(btDispatcher& dispatcher);
    /// Sends the exits of every pair a leaving collider is part of, and forgets those pairs.
    void Forget(const ColliderRec* rec);
    /// Forgets everything without callbacks (world teardown).
    void Clear();
    size_t pairCount() const { return pairs_.size(); }

private:
    static constexpr int MaxPoints = 8;
    enum class Kind : uint8_t { Enter, Stay, Exit };
    struct Pair {
        const ColliderRec* a = nullptr;
        const ColliderRec* b = nullptr;
        Ref<Collider> refA, refB;
        uint32_t idA = 0, idB = 0;
        bool trigger = false;
        uint64_t stamp = 0;
        uint8_t count = 0;
        ContactPoint points[MaxPoints];  // normals point from b toward a
        Vector3 velocityA, velocityB;
    };
    struct Event {
        Kind kind;
        Pair pair;
    };
    void Send(const Event& e);

    std::vector<Pair> pairs_;
    std::unordered_map<uint64_t, size_t> index_;
    std::vector<Event> events_;
    uint64_t stamp_ = 0;
};

}  // namespace isles::detail
