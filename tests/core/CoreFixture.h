#pragma once
// A small game scene for the game-core tests: a player, the GameController with its manager
// and the Optimizer, on an in-memory prefs store.
#include <string>
#include <vector>

#include "characters/Player.h"
#include "core/GameManager.h"
#include "common/ManualUpdatable.h"
#include "core/Optimisation.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/Prefs.h"
#include "support/TestWorld.h"

namespace isles::testing {

/// A partner class with a recorded ManualUpdate in place of its real step.
template <typename Base>
class Recording : public Base {
public:
    std::vector<std::string>* log = nullptr;
    std::string label;
    void ManualUpdate() override {
        if (log) log->push_back(label);
    }
};

/// The player as the game core sees it: dead at no health or below -30 m, every frame.
class DyingPlayer : public Player {
public:
    void ManualUpdate() override { IsDead = Health <= 0 || transform().position().y < -30; }
};

/// Routes Prefs to a fresh memory store for the life of a test.
class ScopedPrefs {
public:
    ScopedPrefs() { Prefs::SetStore(&store); }
    ~ScopedPrefs() { Prefs::SetStore(nullptr); }
    MemoryPrefsStore store;
};

class CoreScene {
public:
    explicit CoreScene(float frameTime = 1.f / 60.f) : world(frameTime) {}

    /// Creates the player (of type P) and the GameController with its GameManager.
    template <typename P = Player>
    void Build() {
        Scene& s = world.scene();
        GameObject* p = s.Create("Player");
        p->tag = "Player";
        player = p->AddComponent<P>();
        GameObject* gc = s.Create("GameController");
        gc->tag = "GameController";
        manager = gc->AddComponent<GameManager>();
    }
    /// A plain object at a position.
    GameObject* Object(const std::string& name, Vector3 at, bool active = true) {
        GameObject* go = world.scene().Create(name);
        go->transform().SetPosition(at);
        go->SetActive(active);
        return go;
    }

    ScopedPrefs prefs;
    TestWorld world;
    Player* player = nullptr;
    GameManager* manager = nullptr;
};

}  // namespace isles::testing
