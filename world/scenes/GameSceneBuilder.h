#pragma once
/// Builds the game scene from a layout: ground, town, sites, vehicles, courses, pickups, shops,
/// routes and spawners, scenery groups, the player, lights, the main camera, the scene-wide
/// tagged objects and the navmesh.
#include "core/GameCoreSetup.h"
#include "world/gen/WorldLayout.h"
#include "world/scenes/WorldScenes.h"

namespace isles {

class Camera;
class Player;

class GameSceneBuilder {
public:
    GameSceneBuilder(Scene& scene, const WorldLayout& layout) : scene_(scene), w_(layout) {}
    WorldBuildStats Build(const WorldOptions& options);

private:
    GameObject* Group(const char* name);
    void Town();
    void Sites();
    void Vehicles();
    void Courses();
    void Pickups();
    void Shops();
    void Routes();
    void Scenery();
    void Characters();
    void Traffic();
    void SceneObjects();
    GameCoreParts GameCore(Camera* camera, Player* player);
    void Sea(GameCoreParts& parts, const std::vector<GameObject*>& terrainTiles);
    bool NavMesh(const WorldOptions& options);

    Scene& scene_;
    const WorldLayout& w_;
};

}  // namespace isles
