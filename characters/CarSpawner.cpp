/*
 * Decides each frame whether a spawn is due, from the clock and the player's distance, and then
 * which kind of vehicle to add. Cars come first, and police are considered only once the car count
 * has reached its cap. SpawnCar places the vehicle at the route's first waypoint, hands it the
 * route and links a driver to it. SwitchPath carries the next direction from one frame to the next
 * and is shared by both kinds.
 */
#include "characters/CarSpawner.h"

#include "characters/NPC.h"
#include "characters/SpawnedVehicle.h"
#include "characters/TagCensus.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/Fields.h"
#include "vehicles/VehicleManagerOld.h"

namespace isles {

void CarSpawner::Awake() {
    if (!TheP)
        if (GameObject* p = gameObject().scene().FindWithTag("Player")) TheP = &p->transform();
}

int CarSpawner::TrafficNearPlayer() const {
    if (!TheP) return 0;
    int n = 0;
    for (const SpawnedVehicle* v : gameObject().scene().FindObjectsOfType<SpawnedVehicle>())
        n += Vector3::Distance(v->transform().position(), TheP->position()) < MaxDist;
    return n;
}

void CarSpawner::DeclareFields(FieldRegistry& f) {
    f.Field("CarNo", CarNo);
    f.Field("TheCopsNo", TheCopsNo);
    f.Field("Dist", Dist);
    f.ReadOnly("TrafficNearPlayer", [this] { return FieldValue(TrafficNearPlayer()); });
}

void CarSpawner::Update() {
    // The player may not exist yet when the spawner wakes, so the search is repeated until it
    // succeeds.
    if (!TheP) Awake();
    // With no player the distance is infinite, which fails the Dist < MaxDist test and stops
    // spawning.
    Dist = TheP ? Vector3::Distance(transform().position(), TheP->position()) : Mathf::Infinity;
    const float now = Time::time();
    if (!(timestamp < now && MinDist < Dist && Dist < MaxDist)) return;
    // Counted only when a spawn is due: the scene walk is the costly part.
    Scene& scene = gameObject().scene();
    CarNo = TagCensus::Count(scene, "Car");
    if (MaxCars > static_cast<float>(CarNo)) {
        if (TheCar.empty()) return;
        WhichCar = Random::Range(0, static_cast<int>(TheCar.size()) - 1);
        if (SwitchPath == 0) {
            SpawnCar(TheCar[WhichCar], TheDriver, false);
            SwitchPath = 1;
            // The timestamp is left alone here, so the second car of the pair is due on the very
            // next frame.
            return;
        }
        SpawnCar(TheCar[WhichCar], TheDriver, true);
        SwitchPath = 0;
        timestamp = now + SpawnRate;
        return;
    }
    TheCopsNo = TagCensus::Count(scene, "CopCar");
    if (TheCopsNo < MaxCops && !CopCar.empty()) {
        WhichCop = Random::Range(0, static_cast<int>(CopCar.size()) - 1);
        // Police take whichever direction SwitchPath holds, including one left open by a
        // half-finished car pair.
        const bool reverse = SwitchPath == 1;
        SpawnCar(CopCar[WhichCop], TheCop, reverse);
        SwitchPath = reverse ? 0 : 1;
    }
    timestamp = now + SpawnRate;
}

// The driver starts in the seat and boards on its first step, so the removal rule for people
// on foot never sees it standing far from the player.
void CarSpawner::SpawnCar(const Template& car, const Template& driver, bool reverse) {
    const std::vector<Ref<Transform>>& path = reverse ? ReversePath : ForwardPath;
    if (path.empty() || !path[0] || !car) return;
    Scene& scene = gameObject().scene();
    GameObject* root = scene.Instantiate(car, path[0]->position(), path[0]->rotation());
    if (!root) return;
    root->AddComponent<SpawnedVehicle>();
    auto* vm = root->GetComponent<VehicleManagerOld>();
    if (!vm) return;
    vm->Destinations = path;
    vm->ReverseDest = reverse;
    if (!driver) return;
    const Transform* seat = vm->Seat ? vm->Seat.get() : &root->transform();
    GameObject* man = scene.Instantiate(driver, seat->position(), seat->rotation());
    NPC* npc = man ? man->GetComponent<NPC>() : nullptr;
    if (!npc) return;
    // Car and driver point at each other: the NPC gets the car to board, and the car gets its
    // AIDriver below.
    npc->PrevCar = root;
    npc->AICar = root;
    npc->EnterVehicle = true;
    vm->AIDriver = npc;
}

}  // namespace isles
