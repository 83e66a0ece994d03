/*
 * Passes the current navmesh to the registered agents and ticks them each frame. References that
 * have become null are erased before the list is walked, so the loops can call through them
 * unchecked. Agents still listed at destruction are told to detach.
 */
#include "engine/nav/NavigationSystem.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/Engine.h"

namespace isles {

NavigationSystem::~NavigationSystem() {
    for (auto& a : agents_)
        if (a) a->DetachFromSystem();
}

NavigationSystem* NavigationSystem::Current() {
    return Engine::HasCurrent() ? Engine::Current().GetSystem<NavigationSystem>() : nullptr;
}

void NavigationSystem::SetNavMesh(std::shared_ptr<NavMesh> mesh) {
    mesh_ = std::move(mesh);
    std::erase_if(agents_, [](const Ref<NavMeshAgent>& a) { return !a; });
    for (auto& a : agents_) a->OnNavMeshChanged(mesh_);
}

void NavigationSystem::Register(NavMeshAgent* agent) {
    // A repeated registration keeps one entry, so an agent is not ticked twice in a frame.
    if (std::none_of(agents_.begin(), agents_.end(), [agent](const Ref<NavMeshAgent>& a) { return a.get() == agent; }))
        agents_.emplace_back(agent);
}

void NavigationSystem::Unregister(NavMeshAgent* agent) {
    std::erase_if(agents_, [agent](const Ref<NavMeshAgent>& a) { return !a || a.get() == agent; });
}

void NavigationSystem::AfterUpdate() {
    const float dt = Time::deltaTime();
    std::erase_if(agents_, [](const Ref<NavMeshAgent>& a) { return !a; });
    for (auto& a : agents_) a->Tick(dt);
}

// Agents get a null mesh through OnNavMeshChanged but stay registered.
void NavigationSystem::BeforeSceneUnload() { SetNavMesh(nullptr); }

}  // namespace isles
