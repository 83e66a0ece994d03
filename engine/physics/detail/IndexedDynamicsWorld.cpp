#include "engine/physics/detail/IndexedDynamicsWorld.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <vector>

namespace isles::detail {
namespace {

/// The island a joint belongs to: its first body's, or the second's when the first is static.
int IslandOf(const btTypedConstraint* joint) {
    const int a = joint->getRigidBodyA().getIslandTag();
    return a >= 0 ? a : joint->getRigidBodyB().getIslandTag();
}

struct ByIsland {
    bool operator()(const btTypedConstraint* lhs, const btTypedConstraint* rhs) const { return IslandOf(lhs) < IslandOf(rhs); }
};

/// Hands each island to the solver with its joints. Islands smaller than the solver's batch size
/// are gathered and solved together, as the stock step does, so results match it exactly.
class IslandSolver final : public btSimulationIslandManager::IslandCallback {
public:
    IslandSolver(btConstraintSolver& solver, btDispatcher& dispatcher, btContactSolverInfo& info, btIDebugDraw* draw,
                 btAlignedObjectArray<btTypedConstraint*>& sorted)
        : solver_(solver), dispatcher_(dispatcher), info_(info), draw_(draw), sorted_(sorted) {
        // Joints sorted by island: each island's joints are one run, found by its first index.
        for (int i = 0; i < sorted_.size(); ++i) {
            const int island = IslandOf(sorted_[i]);
            if (island < 0) continue;
            if (island >= int(first_.size())) first_.resize(size_t(island) + 1, -1);
            if (first_[size_t(island)] < 0) first_[size_t(island)] = i;
        }
    }

    void processIsland(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
                       int island) override {
        if (island < 0) {
            // Islands not split: everything goes to the solver at once.
            solver_.solveGroup(bodies, numBodies, manifolds, numManifolds, sorted_.size() ? &sorted_[0] : nullptr,
                               sorted_.size(), info_, draw_, &dispatcher_);
            return;
        }
        btTypedConstraint** joints = nullptr;
        int count = 0;
        if (island < int(first_.size()) && first_[size_t(island)] >= 0) {
            const int begin = first_[size_t(island)];
            int end = begin;
            while (end < sorted_.size() && IslandOf(sorted_[end]) == island) ++end;
            joints = &sorted_[begin];
            count = end - begin;
        }
        if (info_.m_minimumSolverBatchSize <= 1) {
            solver_.solveGroup(bodies, numBodies, manifolds, numManifolds, joints, count, info_, draw_, &dispatcher_);
            return;
        }
        bodies_.insert(bodies_.end(), bodies, bodies + numBodies);
        manifolds_.insert(manifolds_.end(), manifolds, manifolds + numManifolds);
        joints_.insert(joints_.end(), joints, joints + count);
        if (int(joints_.size() + manifolds_.size()) > info_.m_minimumSolverBatchSize) SolveBatch();
    }

    /// Solves what is gathered (also called once after the last island).
    void SolveBatch() {
        solver_.solveGroup(bodies_.empty() ? nullptr : bodies_.data(), int(bodies_.size()),
                           manifolds_.empty() ? nullptr : manifolds_.data(), int(manifolds_.size()),
                           joints_.empty() ? nullptr : joints_.data(), int(joints_.size()), info_, draw_, &dispatcher_);
        bodies_.clear();
        manifolds_.clear();
        joints_.clear();
    }

private:
    btConstraintSolver& solver_;
    btDispatcher& dispatcher_;
    btContactSolverInfo& info_;
    btIDebugDraw* draw_;
    btAlignedObjectArray<btTypedConstraint*>& sorted_;
    std::vector<int> first_;  // by island: index of its first joint in sorted_, or -1
    std::vector<btCollisionObject*> bodies_;
    std::vector<btPersistentManifold*> manifolds_;
    std::vector<btTypedConstraint*> joints_;
};

}  // namespace

void IndexedDynamicsWorld::solveConstraints(btContactSolverInfo& info) {
    m_sortedConstraints.resize(m_constraints.size());
    for (int i = 0; i < m_constraints.size(); ++i) m_sortedConstraints[i] = m_constraints[i];
    m_sortedConstraints.quickSort(ByIsland());
    IslandSolver islands(*m_constraintSolver, *getDispatcher(), info, getDebugDrawer(), m_sortedConstraints);
    m_constraintSolver->prepareSolve(getNumCollisionObjects(), getDispatcher()->getNumManifolds());
    m_islandManager->buildAndProcessIslands(getDispatcher(), this, &islands);
    islands.SolveBatch();
    m_constraintSolver->allSolved(info, m_debugDrawer);
}

}  // namespace isles::detail
