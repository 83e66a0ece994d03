#pragma once
// A small game scene for the creative tests: the player, the GameController with the game and
// creative managers, a camera looking along +z with the placement ray, physics, an in-memory
// prefs store with an active user, and a temporary data folder.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "characters/Player.h"
#include "core/GameManager.h"
#include "common/CreativeBlock.h"
#include "creative/CreativeManager.h"
#include "creative/CreativeSetup.h"
#include "world/templates/CreativeCatalog.h"
#include "common/CreativeTool.h"
#include "common/RayCast.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Paths.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Handlers.h"
#include "support/TestWorld.h"

namespace isles::testing {

class CreativeScene {
public:
    /// saved: string preferences this device holds at start (an earlier run's).
    explicit CreativeScene(const std::string& user = "Ann", const std::map<std::string, std::string>& saved = {}) {
        Prefs::SetStore(&prefs);
        prefs.SetString("ActiveUser", user);
        for (const auto& [key, value] : saved) prefs.SetString(key, value);
        char pattern[] = "/tmp/isles-creative-XXXXXX";
        root = mkdtemp(pattern);
        Paths::SetDataFolder(root);
        realm = root + "/Realm/";
        world.engine().AddSystem(std::make_unique<PhysicsWorld>());
        Scene& s = world.scene();
        {
            Scene::ConstructionScope scope(s);
            GameObject* p = s.Create("Player");
            p->tag = "Player";
            p->transform().SetPosition({0, -50, 0});
            player = p->AddComponent<Player>();
            GameObject* cam = s.Create("Main Camera");
            cam->tag = "MainCamera";
            camera = &cam->transform();
            GameObject* gc = s.Create("GameController");
            gc->tag = "GameController";
            game = gc->AddComponent<GameManager>();
            man = SetUpCreative(s, *gc, CreativeCatalog::Entries(), camera);
        }
        game->ToggleCreative();
        world.Frames(1);
    }
    ~CreativeScene() {
        Prefs::SetStore(nullptr);
        Paths::SetDataFolder("");
        std::filesystem::remove_all(root);
    }

    /// Calls a handler the way its button does.
    void Press(const std::string& handler, const std::string& arg = "") {
        world.scene().handlers().Invoke(handler, HandlerArg(arg));
    }
    /// The Objs index of a catalogue entry.
    int IndexOf(const std::string& nameId) const {
        for (size_t i = 0; i < man->Objs.size(); ++i)
            if (auto* t = man->Objs[i]->GetComponent<CreativeTool>(); t && t->PartNameId == nameId) return static_cast<int>(i);
        return -1;
    }
    /// Selects an entry, puts its preview at a point and places a copy.
    GameObject* Place(const std::string& nameId, Vector3 at, Vector3 euler = {}) {
        man->AssignPart(IndexOf(nameId));
        CreativeTool* tool = man->SelectedTool();
        tool->TargetObj->SetPosition(at);
        tool->TargetObj->SetEulerAngles(euler);
        man->SpawnBuild();
        return man->SpawnedObjs.back().get();
    }
    /// A new map named `name` of a game type, open in the editor.
    void NewMap(const std::string& name, int type) {
        Press("CreateNew");
        Press("WhichGameType", std::to_string(type));
        man->CreativeNameInput->text = name;
        world.Frames(1);
        Press("StartCreating");
    }
    std::string File(const std::string& file) const {
        std::ifstream in(realm + file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    bool Has(const std::string& file) const { return std::filesystem::exists(realm + file); }
    bool FolderEmpty() const { return !std::filesystem::exists(realm) || std::filesystem::is_empty(realm); }
    static bool Shown(const Ref<GameObject>& go) { return go && go->activeInHierarchy(); }

    MemoryPrefsStore prefs;
    std::string root, realm;
    TestWorld world;
    Player* player = nullptr;
    Transform* camera = nullptr;
    GameManager* game = nullptr;
    CreativeManager* man = nullptr;
};

}  // namespace isles::testing
