#pragma once
// A small course on a floor: the real player and game core (HUD included), a parked car with a
// body, and one challenge whose entry, start line and checkpoints lie along +z. The car is
// scripted: tests put it where the run needs it.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "characters/CharacterSetup.h"
#include "characters/Player.h"
#include "core/GameCoreSetup.h"
#include "core/GameManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Paths.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Handlers.h"
#include "progression/Challenge.h"
#include "progression/ghost/GhostRace.h"
#include "support/TestWorld.h"
#include "vehicles/VehicleManagerOld.h"
#include "world/templates/CharacterTemplates.h"

namespace isles::testing {

/// Routes Prefs to a fresh memory store for the life of a test.
class ScopedPrefs {
public:
    ScopedPrefs() { Prefs::SetStore(&store); }
    ~ScopedPrefs() { Prefs::SetStore(nullptr); }
    MemoryPrefsStore store;
};

class ChallengeScene {
public:
    static constexpr float kFrame = 1.f / 50.f;
    static constexpr int kChallenge = 7;

    explicit ChallengeScene(int checkpoints = 3) : world(kFrame) {
        Prefs::SetStore(&prefs);
        world.engine().AddSystem(std::make_unique<PhysicsWorld>());
        Scene& s = world.scene();
        {
            Scene::ConstructionScope scope(s);
            GameObject* floor = s.Create("Floor");
            floor->transform().SetPosition({0, -0.5f, 0});
            floor->AddComponent<BoxCollider>()->SetSize({400, 1, 400});
            player = CharacterSetup::ConfigurePlayer(*CharacterTemplates::Player(s));
            player->transform().SetPosition({-20, 0.1f, 0});
            car = s.Create("Car");
            car->transform().SetPosition({-10, 1, 0});
            body = car->AddComponent<Rigidbody>();
            car->AddComponent<BoxCollider>()->SetSize({2, 1.5f, 4});
            car->AddComponent<VehicleManagerOld>();
            challenge = Course(s, checkpoints);
            parts = SetUpGameCore(s, nullptr);
            manager = parts.manager;
        }
        ghosts = parts.gameController->GetComponent<GhostRace>();
        ghosts->Folder = dataDir + "/ghosts";
        world.Frames(1);
    }
    ~ChallengeScene() {
        Prefs::SetStore(nullptr);
        std::filesystem::remove_all(dataDir);
    }

    /// Seats the player in the car at the entry point.
    void DriveToEntry() {
        Put({0, 1, 0});
        player->ForceEnterVehicle(*car);
        world.Frames(2);
    }
    /// Presses a HUD button by its handler name.
    void Press(const std::string& handler) { world.scene().handlers().Invoke(handler, HandlerArg()); }
    /// The scripted car: teleported to a point, at rest.
    void Put(Vector3 at) {
        car->transform().SetPosition(at);
        body->velocity = Vector3::zero();
    }
    Vector3 CheckPoint(int i) const { return challenge->CheckPoints[i]->position(); }
    /// Enters, waits out the countdown, and stops on the first frame of the clock.
    void StartRun() {
        DriveToEntry();
        Press("EnterChallenge");
        world.Frames(1);
        while (manager->CounterTime > Time::time()) world.Frames(1);
    }
    /// Drives to checkpoint i and on until the challenge counts it (a few frames at most).
    void Reach(int i) {
        Put(CheckPoint(i) + Vector3{0, 1, 0});
        for (int guard = 0; guard < 10 && challenge->WhichPoint <= i && manager->InChallenge; ++guard) world.Frames(1);
    }
    /// Drives through every checkpoint and runs the frame that ends the run.
    void Finish() {
        for (int i = 0; i < static_cast<int>(challenge->CheckPoints.size()); ++i) Reach(i);
        world.Frames(1);
    }
    /// Game time the next frame will report.
    float NextFrameTime() { return static_cast<float>(world.engine().time().time + kFrame); }
    int Money() { return prefs.GetInt("TotalMoney"); }
    bool Shown(const Ref<GameObject>& go) const { return go && go->activeSelf(); }
    bool Shown(const Ref<Text>& t) const { return t && t->gameObject().activeSelf(); }

    /// A fresh folder per scene: the ghost files of its runs go there.
    std::string dataDir = [] {
        char pattern[] = "/tmp/isles-challenge-XXXXXX";
        return std::string(mkdtemp(pattern));
    }();
    MemoryPrefsStore prefs;
    TestWorld world;
    Player* player = nullptr;
    GameObject* car = nullptr;
    Rigidbody* body = nullptr;
    Challenge* challenge = nullptr;
    GameManager* manager = nullptr;
    GhostRace* ghosts = nullptr;
    GameCoreParts parts;

private:
    static Challenge* Course(Scene& s, int checkpoints) {
        GameObject* root = s.Create("Course");
        auto* c = root->AddComponent<Challenge>();
        c->WhichChallenge = kChallenge;
        c->ChallengeTime = {10, 15, 20};
        c->Reward = {300, 200, 100};
        GameObject* entry = s.Create("EnterChallengeObj", &root->transform());
        entry->transform().SetPosition({0, 1, 0});
        c->EnterChallengeObj = &entry->transform();
        c->EnterChallengeHolder = s.Create("EnterChallengeHolder", &root->transform());
        GameObject* holder = s.Create("ChallengeHolder", &root->transform());
        c->ChallengeHolder = holder;
        auto spot = [&](const char* name, Vector3 at) {
            GameObject* go = s.Create(name, &holder->transform());
            go->transform().SetPosition(at);
            return &go->transform();
        };
        c->StartPos = spot("StartPos", {0, 1, 20});
        for (int i = 0; i < checkpoints; ++i) c->CheckPoints.push_back(spot("CheckPoint", {0, 0, 40.f + 20 * i}));
        c->FirstPos = spot("FirstPos", {});
        c->SecondPos = spot("SecondPos", {});
        c->LastPos = spot("LastPos", {});
        c->Fireworks = &spot("Fireworks", {})->gameObject();
        c->Fireworks->SetActive(false);
        c->CheckpointEffectPref = [](Scene& sc) { return sc.Create("Flash"); };
        return c;
    }
};

}  // namespace isles::testing
