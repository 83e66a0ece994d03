#pragma once
/// The rigid-body world of an engine: add it with engine.AddSystem(std::make_unique<PhysicsWorld>()).
/// Each fixed step it pushes moved transforms and queued forces to the bodies, simulates exactly
/// one step, writes the poses back and sends contact and trigger callbacks.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/EngineSystem.h"

namespace isles {

class Collider;
namespace detail {
class WorldImpl;
}

class PhysicsWorld final : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    /// The current engine's world, or null when there is no engine or no world.
    static PhysicsWorld* Find();

    void FixedStep(float dt) override;

    Vector3 gravity() const;
    void SetGravity(Vector3 g);
    /// Whether queries report triggers when they ask to use the global setting.
    bool queriesHitTriggers = true;

    /// Stops (or restores) contacts between two layers, 0..31.
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;
    /// Bit mask of the layers that collide with a layer.
    uint32_t CollisionMask(int layer) const;

    /// Closest hit along a ray within maxDistance among colliders on layers in layerMask.
    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance, uint32_t layerMask,
                 QueryTriggerInteraction triggers);
    /// Every hit along a ray, nearest first.
    std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                                       QueryTriggerInteraction triggers);
    /// Colliders overlapping a sphere, each once.
    std::vector<Collider*> OverlapSphere(Vector3 center, float radius, uint32_t layerMask,
                                         QueryTriggerInteraction triggers);

    /// Appends the world-space triangles of solid box, mesh and terrain colliders that are
    /// static or on kinematic bodies, on layers in layerMask (indices refer to `vertices`).
    /// Triangles are wound so that cross(b - a, c - a) points out of the solid.
    void CollectStaticGeometry(std::vector<Vector3>& vertices, std::vector<int>& indices, uint32_t layerMask);

    /// Starts building, on worker threads, the costly shapes (meshes, terrains) of colliders that
    /// have none yet, such as those of a scene still loading; the world takes the finished shapes
    /// when it next applies registrations. A collider changed or rescaled in between builds its
    /// shape anew.
    void BuildAhead(const std::vector<Collider*>& colliders);
    /// Number of shapes built ahead and not yet taken (diagnostics and tests).
    size_t shapesBuiltAhead() const;

    /// Number of bodies and colliders registered (diagnostics and tests).
    size_t bodyCount() const;
    size_t colliderCount() const;

    detail::WorldImpl& impl() { return *impl_; }

private:
    std::unique_ptr<detail::WorldImpl> impl_;
};

}  // namespace isles
