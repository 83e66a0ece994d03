/*
 * Turns Bullet's contact points into enter, stay and exit callbacks for pairs of colliders. Update
 * gathers the points of a step into pairs_, with index_ mapping each pair's key to its position
 * there, then decides one event per pair and sends them all. Forget ends the pairs of a single
 * collider at once, outside that cycle. Both bring pairs_ and index_ back into agreement before
 * the first callback runs, because callbacks may change the tracker again. Send reaches the
 * behaviours on both sides through handles, since a callback may destroy either collider.
 */
#include "engine/physics/detail/ContactTracker.h"

#include <algorithm>
#include <array>
#include <optional>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/WorldImpl.h"
#include "engine/scene/Behaviour.h"

namespace isles::detail {
namespace {

// The smaller id goes in the high half, so ids 3 and 7 give the same key in either order.
uint64_t Key(uint32_t a, uint32_t b) { return a < b ? (uint64_t(a) << 32) | b : (uint64_t(b) << 32) | a; }

Vector3 PreVelocity(const ColliderRec* rec) { return rec->body ? rec->body->preVelocity : Vector3{}; }
Vector3 LastPreVelocity(const ColliderRec* rec) { return rec->body ? rec->body->lastPreVelocity : Vector3{}; }

/// Calls f on every active, enabled behaviour of an object that is not being destroyed. Every
/// contact sends this each step, so the usual few receivers are held without an allocation.
template <typename F>
void DeliverTo(GameObject& go, F&& f) {
    if (go.isDestroying() || !go.activeInHierarchy()) return;
    constexpr size_t kInline = 8;
    std::array<Ref<Behaviour>, kInline> inlineReceivers;
    std::vector<Ref<Behaviour>> moreReceivers;
    size_t count = 0;
    // Receivers are gathered before the first call, so a callback that adds or removes components
    // cannot disturb this loop.
    for (auto& c : go.components()) {
        Behaviour* b = c->asBehaviour();
        if (!b || b->isDestroyed()) continue;
        if (count < kInline)
            inlineReceivers[count] = b;
        else
            moreReceivers.emplace_back(b);
        ++count;
    }
    // Callbacks may destroy any of them: each is asked through its handle.
    auto deliver = [&](const Ref<Behaviour>& r) {
        if (Behaviour* b = r.get(); b && b->isActiveAndEnabled() && !b->gameObject().isDestroying()) f(*b);
    };
    for (size_t i = 0; i < std::min(count, kInline); ++i) deliver(inlineReceivers[i]);
    for (const auto& r : moreReceivers) deliver(r);
}

/// The collider's own object, then its body's object when that is another one.
template <typename F>
void DeliverAround(Collider& self, F&& f) {
    Ref<GameObject> bodyObject;
    if (Rigidbody* rb = self.attachedRigidbody(); rb && &rb->gameObject() != &self.gameObject())
        bodyObject = &rb->gameObject();
    DeliverTo(self.gameObject(), f);
    if (GameObject* go = bodyObject.get()) DeliverTo(*go, f);
}

Collision MakeCollision(Collider& other, Vector3 ownVelocity, Vector3 otherVelocity, const ContactPoint* points,
                        int count, bool flip) {
    Collision c;
    c.collider = &other;
    c.rigidbody = other.attachedRigidbody();
    c.gameObject = c.rigidbody ? &c.rigidbody->gameObject() : &other.gameObject();
    // If this side moves at (3, 0, 0) and the other rests, it sees (-3, 0, 0) and the other side
    // sees (3, 0, 0).
    c.relativeVelocity = otherVelocity - ownVelocity;
    c.contacts.reserve(count);
    for (int i = 0; i < count; ++i) {
        ContactPoint p = points[i];
        if (flip) p.normal = -p.normal;
        c.contacts.push_back(p);
    }
    return c;
}

}  // namespace

void ContactTracker::Update(btDispatcher& dispatcher) {
    ++stamp_;
    // A count still at 0 after the manifold loop means that the pair no longer touches.
    for (Pair& p : pairs_) p.count = 0;
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const int n = manifold->getNumContacts();
        // Bullet can keep a manifold without points while only the bounding boxes overlap; that is
        // not a contact.
        if (n == 0) continue;
        const btCollisionObject* objA = manifold->getBody0();
        const btCollisionObject* objB = manifold->getBody1();
        for (int i = 0; i < n; ++i) {
            const btManifoldPoint& pt = manifold->getContactPoint(i);
            // Colliders are resolved for each point, as the point's index takes part, so one
            // manifold can feed several pairs.
            ColliderRec* ra = WorldImpl::Resolve(objA, pt.m_index0);
            ColliderRec* rb = WorldImpl::Resolve(objB, pt.m_index1);
            if (!ra || !rb || ra == rb) continue;
            bool swap = ra->id > rb->id;  // a pair always lists the older collider first
            uint64_t key = Key(ra->id, rb->id);
            // The size before the push is the position the new pair will take.
            auto [it, inserted] = index_.try_emplace(key, pairs_.size());
            if (inserted) {
                Pair p;
                p.a = swap ? rb : ra;
                p.b = swap ? ra : rb;
                p.refA = Ref<Collider>(p.a->collider);
                p.refB = Ref<Collider>(p.b->collider);
                p.idA = p.a->id;
                p.idB = p.b->id;
                p.trigger = ra->trigger || rb->trigger;
                pairs_.push_back(std::move(p));
            }
            Pair& p = pairs_[it->second];
            // The first point of a pair in this step fixes its velocities; further points leave
            // them alone.
            if (p.count == 0) {
                p.velocityA = PreVelocity(p.a);
                p.velocityB = PreVelocity(p.b);
                // A fast body stopped by continuous collision arrives slow: the impact of a new
                // contact is the faster approach of this step and the one before.
                if (p.stamp == 0) {
                    const Vector3 lastA = LastPreVelocity(p.a), lastB = LastPreVelocity(p.b);
                    // Squared lengths suffice for the comparison. Both velocities are replaced
                    // together so that their difference belongs to a single step: an approach of
                    // 30 last step and 2 now reports 30.
                    if ((lastB - lastA).sqrMagnitude() > (p.velocityB - p.velocityA).sqrMagnitude()) {
                        p.velocityA = lastA;
                        p.velocityB = lastB;
                    }
                }
            }
            // Points beyond MaxPoints are dropped, but the pair still counts as touching.
            if (p.count < MaxPoints) {
                Vector3 normal = FromBt(pt.m_normalWorldOnB);  // toward body 0
                ContactPoint& cp = p.points[p.count++];
                cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
                // The stored normal points toward p.a, whichever body Bullet listed first;
                // MakeCollision flips it for the other side.
                cp.normal = swap ? -normal : normal;
                cp.separation = pt.getDistance();
            }
        }
    }

    events_.clear();
    bool removed = false;
    for (Pair& p : pairs_) {
        if (p.count > 0) {
            // The stamp must be tested before the next line sets it, or a new pair would never be
            // an Enter.
            events_.push_back({p.stamp == 0 ? Kind::Enter : Kind::Stay, p});
            p.stamp = stamp_;
        } else {
            events_.push_back({Kind::Exit, p});
            // A null a marks the pair for the erase below; the event already holds a full copy.
            p.a = nullptr;
            removed = true;
        }
    }
    if (removed) {
        std::erase_if(pairs_, [](const Pair& p) { return p.a == nullptr; });
        // Erasing shifts later pairs to new positions, so every stored index has to be rebuilt.
        index_.clear();
        for (size_t i = 0; i < pairs_.size(); ++i) index_[Key(pairs_[i].idA, pairs_[i].idB)] = i;
    }
    // Callbacks may disable colliders, which edits pairs_: events hold copies.
    std::vector<Event> events = std::move(events_);
    for (const Event& e : events) Send(e);
    // Handing the list back keeps its storage for the next step.
    events_ = std::move(events);
}

// Sends the exits of a collider's pairs immediately instead of at the next Update. The exits sit
// in a local list and go out last, so a callback may cause another Forget without disturbing this
// one.
void ContactTracker::Forget(const ColliderRec* rec) {
    std::vector<Event> exits;
    for (Pair& p : pairs_)
        if (p.a == rec || p.b == rec) {
            exits.push_back({Kind::Exit, p});
            // Drops the points of the last step, so this exit carries no contacts, like the ones
            // from Update.
            exits.back().pair.count = 0;
            p.a = nullptr;
        }
    if (exits.empty()) return;
    std::erase_if(pairs_, [](const Pair& p) { return p.a == nullptr; });
    index_.clear();
    for (size_t i = 0; i < pairs_.size(); ++i) index_[Key(pairs_[i].idA, pairs_[i].idB)] = i;
    for (const Event& e : exits) Send(e);
}

// Drops all pairs without sending exits.
void ContactTracker::Clear() {
    pairs_.clear();
    index_.clear();
    events_.clear();
}

void ContactTracker::Send(const Event& e) {
    const Pair& p = e.pair;
    Collider* a = p.refA.get();
    Collider* b = p.refB.get();
    // If either collider is gone, neither side is told, not even of an exit.
    if (!a || !b) return;
    // A pair that ended during this dispatch (a callback disabled one side) gets no more enters or stays.
    if (e.kind != Kind::Exit && !index_.count(Key(p.idA, p.idB))) return;
    Ref<Collider> refB = p.refB;
    Ref<Collider> refA = p.refA;
    if (p.trigger) {
        auto call = [&](Behaviour& beh, Collider& other) {
            switch (e.kind) {
                case Kind::Enter: beh.OnTriggerEnter(other); break;
                case Kind::Stay: beh.OnTriggerStay(other); break;
                case Kind::Exit: beh.OnTriggerExit(other); break;
            }
        };
        DeliverAround(*a, [&](Behaviour& beh) { if (Collider* o = refB.get()) call(beh, *o); });
        if (refA && refB)
            DeliverAround(*refB.get(), [&](Behaviour& beh) { if (Collider* o = refA.get()) call(beh, *o); });
        return;
    }
    auto call = [&](Behaviour& beh, const Collision& c) {
        switch (e.kind) {
            case Kind::Enter: beh.OnCollisionEnter(c); break;
            case Kind::Stay: beh.OnCollisionStay(c); break;
            case Kind::Exit: beh.OnCollisionExit(c); break;
        }
    };
    // Each side's collision is built when its first receiver is found: most contacts have none.
    std::optional<Collision> forA;
    DeliverAround(*a, [&](Behaviour& beh) {
        if (!refB) return;
        if (!forA) forA = MakeCollision(*b, p.velocityA, p.velocityB, p.points, p.count, false);
        call(beh, *forA);
    });
    // The callbacks of the first side may have destroyed either collider.
    if (!refA || !refB) return;
    std::optional<Collision> forB;
    DeliverAround(*refB.get(), [&](Behaviour& beh) {
        if (!refA) return;
        if (!forB) forB = MakeCollision(*refA.get(), p.velocityB, p.velocityA, p.points, p.count, true);
        call(beh, *forB);
    });
}

}  // namespace isles::detail
