#pragma once
/// Holds the scene's navmesh and moves every enabled NavMeshAgent once per frame in AfterUpdate,
/// right after the behaviours' Update: destinations set in Update take effect the same frame
/// and LateUpdate (cameras, headings) sees the moved agents.
#include <memory>
#include <vector>

#include "engine/nav/NavMesh.h"
#include "engine/scene/EngineSystem.h"
#include "engine/scene/Ref.h"

namespace isles {

class NavMeshAgent;

class NavigationSystem : public EngineSystem {
public:
    ~NavigationSystem() override;

    /// The current engine's navigation system, or null.
    static NavigationSystem* Current();

    /// Replaces the navmesh (null for none); every agent re-places itself and replans.
    void SetNavMesh(std::shared_ptr<NavMesh> mesh);
    const std::shared_ptr<NavMesh>& navMesh() const { return mesh_; }

    /// Called by agents as they become active and enabled, and when they stop being so.
    void Register(NavMeshAgent* agent);
    void Unregister(NavMeshAgent* agent);
    /// Agents currently ticked.
    int agentCount() const { return static_cast<int>(agents_.size()); }

    /// Moves the agents by the frame's (scaled) delta time.
    void AfterUpdate() override;
    /// The navmesh belongs to the scene being unloaded; the next scene's loader sets its own.
    void BeforeSceneUnload() override;

private:
    std::shared_ptr<NavMesh> mesh_;
    std::vector<Ref<NavMeshAgent>> agents_;
};

}  // namespace isles
