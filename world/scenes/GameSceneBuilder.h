#pragma once
/// Builds the game scene from a layout: ground, town, sites, vehicles, courses, pickups, shops,
/// routes and spawners, scenery groups, the player, lights, the main camera, the scene-wide
/// tagged objects and the navmesh.
#include <memory>

#include "core/GameCoreSetup.h"
#include "engine/scene/SceneBuildSteps.h"
#include "world/gen/WorldLayout.h"
#include "world/scenes/WorldScenes.h"

namespace isles {

class Camera;
class NavMesh;
class Player;

class GameSceneBuilder {
public:
    /// `layout` may still be empty here: the steps read it when they run.
    GameSceneBuilder(Scene& scene, const WorldLayout& layout) : scene_(scene), w_(layout) {}
    /// Adds the build's steps, in the order the objects are created; `stats` is filled by the
    /// final steps. The builder and `stats` must outlive the steps.
    void Plan(SceneBuildSteps& steps, const WorldOptions& options, WorldBuildStats& stats);

private:
    GameObject* Group(const char* name);
    /// The buildings of part `part` of `parts`; the lamps and props with the last part.
    void Town(int part, int parts);
    void Sites();
    void Vehicles();
    void Courses();
    void Pickups();
    void Shops();
    void Routes();
    /// The scenery groups of part `part` of `parts`.
    void Scenery(int part, int parts);
    void Characters();
    void Traffic();
    /// The scene-wide objects, the camera and the game core.
    void SceneObjects();
    /// The camera rig, the people, the traffic and the grappling hook's targets.
    void Inhabitants();
    GameCoreParts GameCore(Camera* camera, Player* player);
    void Sea(GameCoreParts& parts, const std::vector<GameObject*>& terrainTiles);
    /// Loads or builds the navmesh from the ground's geometry; null when it cannot be built.
    std::shared_ptr<NavMesh> BuildNavMesh(const WorldOptions& options) const;
    void Count(WorldBuildStats& stats) const;

    Scene& scene_;
    const WorldLayout& w_;
    Transform* town_ = nullptr;
    Transform* scenery_ = nullptr;
    std::shared_ptr<NavMesh> navMesh_;
    Player* player_ = nullptr;
    GameObject* mainCamera_ = nullptr;
    GameCoreParts parts_;
};

}  // namespace isles
