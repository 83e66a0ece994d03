#pragma once
/// Overlap of a box trigger with a triangle mesh or terrain. A trigger only needs to know that it
/// touches, and Bullet's general path works out every contact of every triangle, with a
/// penetration search for each one a deep trigger reaches into: a car's enter trigger, which
/// reaches below the wheels, cost more against the ground than all the solid contacts together.
/// This one stops at the first triangle the box meets and reports one contact.
#include <btBulletCollisionCommon.h>
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>

namespace isles::detail {

class TriggerBoxMeshAlgorithm final : public btActivatingCollisionAlgorithm {
public:
    /// Whether this algorithm handles a pair: one side a box trigger on its own object, the other a
    /// triangle mesh or terrain that is its object's whole shape.
    static bool Handles(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b);

    TriggerBoxMeshAlgorithm(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* a,
                            const btCollisionObjectWrapper* b);
    ~TriggerBoxMeshAlgorithm() override;

    void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b, const btDispatcherInfo& info,
                          btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&, btManifoldResult*) override {
        return 1;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override;

private:
    btPersistentManifold* manifold_ = nullptr;
};

/// Whether a box (centred at the origin, half extents `half`) and a triangle overlap.
bool BoxTriangleOverlap(const btVector3& half, const btVector3& a, const btVector3& b, const btVector3& c);

}  // namespace isles::detail
