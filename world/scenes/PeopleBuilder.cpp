/*
 * Fills the start area with characters and sets up the shooting pieces. Build places the companion
 * first, then collects pavement points near the start, sorts them by distance and puts a Walker on
 * the closest ones, and adds a zombie row behind the player. It then arms the nearest bomb target
 * with a turret beside it and configures the bullet pool. Routes, targets, pool and hub are looked
 * up in the scene, so they must already be there; a part whose object is not found is left out.
 */
#include "world/scenes/PeopleBuilder.h"

#include <algorithm>

#include "characters/Canon.h"
#include "characters/NPC.h"
#include "characters/ObjectPoolScript.h"
#include "characters/Player.h"
#include "characters/ShootMe.h"
#include "common/GameManagerFace.h"
#include "engine/scene/Scene.h"
#include "world/templates/CharacterTemplates.h"
#include "world/templates/WeaponTemplates.h"

namespace isles {
namespace {

constexpr int kPedestrians = 6;
constexpr int kOfficers = 2;
constexpr int kZombies = 4;
constexpr int kPooledBullets = 40;
constexpr float kTargetReach = 10;
// Nobody starts on the player's feet.
constexpr float kClearOfStart = 4;

struct Route {
    std::vector<Ref<Transform>> points;
};

// Matches the layout's pedestrian loops by name to the transforms under "Routes" and keeps their
// child order as the walking order. A loop with no path or with fewer than three points is
// dropped.
std::vector<Route> PavementRoutes(Scene& scene, const WorldLayout& w) {
    std::vector<Route> out;
    GameObject* routes = scene.Find("Routes", true);
    if (!routes) return out;
    for (const WaypointLoop& loop : w.loops) {
        if (loop.use != RouteUse::Pedestrian) continue;
        Transform* l = routes->transform().Find(loop.name);
        Transform* path = l ? l->Find("Path") : nullptr;
        if (!path || path->childCount() < 3) continue;
        Route r;
        for (Transform* p : path->children()) r.points.emplace_back(p);
        out.push_back(std::move(r));
    }
    return out;
}

// A walker stands on its route point and heads for the next one (the previous when reversed).
NPC* Walker(Scene& scene, Transform* group, Outfit outfit, int variant, const Route& route, int at, bool reverse) {
    GameObject* root = scene.Instantiate(CharacterTemplates::NpcTemplate(outfit, variant),
                                         route.points[at]->position() + Vector3{0, 1.05f, 0}, Quaternion::identity(), group);
    NPC* npc = root->GetComponent<NPC>();
    const int count = static_cast<int>(route.points.size());
    npc->Destinations = route.points;
    npc->IsReverse = reverse;
    // The index wraps round the loop. With 5 points, a forward walker at 4 heads for 0, and a
    // reversed one at 0 heads for (0 + 5 - 1) % 5 = 4; adding count first keeps the remainder from
    // going negative.
    npc->WhichDest = reverse ? (at + count - 1) % count : (at + 1) % count;
    return npc;
}

}  // namespace

void PeopleBuilder::Build(Scene& scene, const WorldLayout& w, Player& player) {
    const Vector3 start = w.playerStart.position;
    Transform* people = &scene.Create("People")->transform();

    GameObject* companion = scene.Instantiate(CharacterTemplates::NpcTemplate(Outfit::Companion),
                                              start + w.playerStart.rotation() * Vector3{1.2f, 1.05f, -1.2f},
                                              w.playerStart.rotation(), people);
    player.TheCompanion = companion;

    // Walkers on the route points nearest the start: they are inside the removal radius there.
    struct Spot {
        const Route* route;
        int index;
        float distance;
    };
    // Each Spot points into this vector, so it must stay alive and unchanged until the walkers are
    // placed.
    const std::vector<Route> routes = PavementRoutes(scene, w);
    std::vector<Spot> spots;
    for (const Route& r : routes)
        for (int i = 0; i < static_cast<int>(r.points.size()); ++i) {
            const float d = Vector3::Distance(r.points[i]->position(), start);
            if (d > kClearOfStart && d < kStartRadius) spots.push_back({&r, i, d});
        }
    std::sort(spots.begin(), spots.end(), [](const Spot& a, const Spot& b) { return a.distance < b.distance; });
    // At most eight walkers, fewer when there are not enough spots.
    for (int i = 0; i < static_cast<int>(spots.size()) && i < kPedestrians + kOfficers; ++i) {
        // True for i = 1 and i = 5, giving two officers among eight walkers. Both indices are odd,
        // so both officers walk their loops in reverse.
        const bool officer = i % 4 == 1 && i / 4 < kOfficers;
        Walker(scene, people, officer ? Outfit::Police : Outfit::Pedestrian, i, *spots[i].route, spots[i].index, i % 2 == 1);
    }

    // The zombies shuffle in from behind the start.
    const Vector3 back = w.playerStart.rotation() * Vector3{0, 0, -1};
    for (int i = 0; i < kZombies; ++i) {
        // A row 32 m back with sideways offsets of -3, -1, 1 and 3 m. The outermost is about 32.1
        // m from the start on the ground plane, within the 40 m removal radius.
        Vector3 at = start + back * 32.f + w.playerStart.rotation() * Vector3{-3.f + 2.f * static_cast<float>(i), 0, 0};
        // Taking the higher of the ground and the start keeps them from being placed below the
        // player's level where the land drops away.
        at.y = std::max(w.ground.Sample(at.x, at.z), start.y) + 1.05f;
        scene.Instantiate(CharacterTemplates::NpcTemplate(Outfit::Zombie, i), at, Quaternion::identity(), people);
    }

    // The target nearest the start is the companion's practice target; the turret guards it.
    GameObject* bombs = scene.Find("Bombs", true);
    GameObject* nearest = nullptr;
    if (bombs)
        for (Transform* b : bombs->transform().children())
            if (!nearest || Vector3::Distance(b->position(), start) < Vector3::Distance(nearest->transform().position(), start))
                nearest = &b->gameObject();
    if (nearest) {
        nearest->AddComponent<ShootMe>()->MinDist = kTargetReach;
        GameObject* turret = WeaponTemplates::Turret(scene);
        const Vector3 at = nearest->transform().position() + Vector3{6, 0, 0};
        // The turret stands 6 m along +x from the target, and a yaw of -90 turns its +z axis to
        // -x, back toward the target.
        turret->transform().SetPositionAndRotation(at, Quaternion::Euler(0, -90, 0));
    }

    if (GameObject* poolObj = scene.FindWithTag("BulletPool")) {
        Scene::ConstructionScope scope(scene);
        auto* pool = poolObj->AddComponent<ObjectPoolScript>();
        pool->pooledObject = WeaponTemplates::BulletTemplate();
        pool->pooledAmount = kPooledBullets;
        pool->willGrow = true;
    }
    if (GameObject* gc = scene.FindWithTag("GameController"))
        if (auto* hub = gc->GetComponent<GameManagerFace>()) hub->UsePool = true;
}

}  // namespace isles
