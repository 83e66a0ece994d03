#pragma once
/// Bullet's discrete world, but each island finds its joints through an index. The stock step
/// scans every joint in the world for each awake island, which with hundreds of bolted-down props
/// asleep costs more than solving the few bodies that move. The islands, their order, the joint
/// order within them, the batching of small islands and the solver stay Bullet's own.
#include <btBulletDynamicsCommon.h>

namespace isles::detail {

class IndexedDynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    /// Solves the contacts and joints of every awake island.
    void solveConstraints(btContactSolverInfo& info) override;
};

}  // namespace isles::detail
