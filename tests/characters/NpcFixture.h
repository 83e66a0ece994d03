#pragma once
// The character scene with NPCs: the player's scene, optionally a navmesh over its floor, and
// NPCs built from the world's templates.
#include <memory>

#include "PlayerFixture.h"
#include "characters/GunManager.h"
#include "characters/ModelNPC.h"
#include "characters/NPC.h"
#include "characters/WeaponManager.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavigationSystem.h"

namespace isles::testing {

class NpcScene : public PlayerScene {
public:
    explicit NpcScene(bool withNavMesh = false) {
        if (!withNavMesh) return;
        const std::vector<Vector3> floorTriangles{{-100, 0, -100}, {-100, 0, 100}, {100, 0, 100}, {100, 0, -100}};
        world.engine().AddSystem(std::make_unique<NavigationSystem>())->SetNavMesh(NavMesh::Build(floorTriangles, {0, 1, 2, 0, 2, 3}, {}));
    }

    /// An NPC of the outfit's kind standing on the floor at (x, z).
    NPC* Spawn(Outfit outfit, float x, float z) {
        GameObject* root = world.scene().Instantiate(CharacterTemplates::NpcTemplate(outfit), {x, 1.05f, z}, Quaternion::identity());
        return root->GetComponent<NPC>();
    }

    /// Route points on the floor.
    std::vector<Ref<Transform>> Route(std::initializer_list<Vector3> points) {
        std::vector<Ref<Transform>> out;
        for (Vector3 p : points) {
            GameObject* go = world.scene().Create("Waypoint");
            go->transform().SetPosition(p);
            out.emplace_back(&go->transform());
        }
        return out;
    }

    static GunManager* GunInHand(NPC& npc, int slot) {
        GameObject* gun = npc.TheModelN->Guns[slot].get();
        return gun ? gun->GetComponent<GunManager>() : nullptr;
    }
};

inline float FlatDistance(Vector3 a, Vector3 b) { return Vector2{a.x - b.x, a.z - b.z}.magnitude(); }

}  // namespace isles::testing
