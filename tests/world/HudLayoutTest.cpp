// Every HUD state of the game scene, at three screen sizes and in both control layouts: no two
// controls a pointer can reach overlap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/Player.h"
#include "core/GameManager.h"
#include "progression/Challenge.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiControl.h"
#include "engine/ui/UiSystem.h"
#include "GameSceneLoad.h"
#include "support/TestWorld.h"
#include "worldmap/MapTapSurface.h"

namespace isles {
namespace {

struct ScreenSize {
    int width, height;
};
constexpr ScreenSize kSizes[] = {{1280, 720}, {1920, 1080}, {800, 600}};

// Walks up the parents and puts each name in front, so controls of the same name under different
// panels can be told apart in a failure.
std::string PathOf(const GameObject& go) {
    std::string path = go.name;
    for (const Transform* t = go.transform().parent(); t; t = t->parent()) path = t->gameObject().name + "/" + path;
    return path;
}

// The casts drop the fractions, so two rectangles that seem to touch exactly in a message may
// still share part of a unit.
std::string Text(const UiRect& r) {
    return "(" + std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " + std::to_string(int(r.w)) + "x" +
           std::to_string(int(r.h)) + ")";
}

// Loads the whole game scene for each test, then puts the HUD into one state after another.
// WalkEveryState sets the states, ExpectClean lets each one settle and reports, and Overlaps lays
// the HUD out at one size and compares what Reachable finds.
class HudLayout : public ::testing::Test {
protected:
    void SetUp() override {
        world.engine().AddSystem(std::make_unique<PhysicsWorld>());
        world.engine().AddSystem(std::make_unique<NavigationSystem>());
        // The engine owns the system; the fixture keeps the returned pointer for layout and
        // raycasts. All three systems go in before the load, as the loading helper requires.
        ui = world.engine().AddSystem(std::make_unique<UiSystem>());
        ASSERT_TRUE(testing::LoadGameSceneThroughLoading(world));
        world.Frames(2);
        manager = GameManager::Find();
        // A fatal failure in SetUp keeps the test body from running, so the tests use manager and
        // player without checking them again.
        ASSERT_NE(manager, nullptr);
        player = manager->TheP.get();
        ASSERT_NE(player, nullptr);
    }

    /// The controls a pointer reaches: interactable, with an area, and the front-most element
    /// at their centre (a control behind a panel or a shade does not count).
    std::vector<UiControl*> Reachable() {
        std::vector<UiControl*> out;
        for (auto& go : world.scene().objects()) {
            if (!go->activeInHierarchy()) continue;
            for (UiControl* c : go->GetComponents<UiControl>()) {
                // Scroll views hold controls, and the full map's tap surface lies under its buttons.
                if (!c->IsInteractable() || dynamic_cast<ScrollRect*>(c) || dynamic_cast<MapTapSurface*>(c)) continue;
                const auto* rt = go->GetComponent<RectTransform>();
                if (!rt || rt->screenRect().w < 1 || rt->screenRect().h < 1) continue;
                // Only the centre is probed: a control covered there does not count, even if an
                // edge of it still shows.
                const UiHit* hit = ui->Raycast(rt->screenRect().center());
                if (hit && hit->control == c) out.push_back(c);
            }
        }
        return out;
    }

    /// "a overlaps b" for every pair of reachable controls that share more than a sliver.
    std::vector<std::string> Overlaps(ScreenSize size) {
        // The layout for this size comes first, because Reachable and the comparisons below read
        // the screen rectangles.
        ui->UpdateLayout(size.width, size.height);
        std::vector<UiControl*> controls = Reachable();
        std::vector<std::string> found;
        // A screen-wide fade or a stray panel would hide everything and prove nothing.
        if (controls.empty()) found.push_back("only " + std::to_string(controls.size()) + " controls are reachable");
        // Starting j after i compares each pair once and no control with itself.
        for (size_t i = 0; i < controls.size(); ++i)
            for (size_t j = i + 1; j < controls.size(); ++j) {
                const UiRect a = controls[i]->gameObject().GetComponent<RectTransform>()->screenRect();
                const UiRect b = controls[j]->gameObject().GetComponent<RectTransform>()->screenRect();
                const UiRect o = a.Intersect(b);
                // Both sides of the shared area must exceed one unit, so neighbours with a common
                // edge pass. Spans of 0 to 100 and 99.5 to 200 share 0.5 and are not reported.
                if (o.w > 1 && o.h > 1)
                    found.push_back(PathOf(controls[i]->gameObject()) + " " + Text(a) + " overlaps " +
                                    PathOf(controls[j]->gameObject()) + " " + Text(b));
            }
        return found;
    }

    void ExpectClean(const std::string& state) {
        // A few frames let the HUD take up the state just set. The failures below do not stop the
        // test, so one run lists the clashes of every size and state.
        world.Frames(3);
        for (const ScreenSize& size : kSizes)
            for (const std::string& o : Overlaps(size))
                ADD_FAILURE() << state << " at " << size.width << "x" << size.height << ": " << o;
    }

    // Puts the player into the named vehicle, also straight from another one. The closing check
    // matters because the states that follow mean nothing if the player is still on foot.
    void Board(const char* vehicle) {
        GameObject* v = world.scene().Find(vehicle, true);
        ASSERT_NE(v, nullptr) << vehicle;
        // Far vehicles sleep until the player comes near.
        v->SetActive(true);
        player->ForceEnterVehicle(*v);
        world.Frames(3);
        ASSERT_TRUE(player->InVehicle) << vehicle;
    }

    /// Leaves the vehicle and waits out the screen fade of leaving.
    void Leave() {
        player->ExitVehicleActions();
        world.Seconds(1.5f);
    }

    // Returns the first challenge in the scene's object order, or null when there is none.
    Challenge* AnyChallenge() {
        for (auto& go : world.scene().objects())
            if (auto* c = go->GetComponent<Challenge>()) return c;
        return nullptr;
    }

    /// Drives the boarded vehicle onto the first challenge's entry: true when its prompt shows.
    bool AtChallengeStart(const char* vehicle) {
        Challenge* c = AnyChallenge();
        GameObject* v = world.scene().Find(vehicle, true);
        if (!c || !c->EnterChallengeObj || !v) return false;
        // The old place is kept so that a vehicle with no prompt goes back to it. When the prompt
        // shows, the vehicle stays at the entry, where the caller checks the HUD.
        const Vector3 back = v->transform().position();
        v->transform().SetPosition(c->EnterChallengeObj->position() + Vector3{0, 1, 0});
        world.Frames(10);
        // The prompt offers a course to the vehicles of its kind only.
        const bool shown = manager->ChallengePrompt->activeInHierarchy();
        if (std::string(vehicle) == "Sports Car") EXPECT_TRUE(shown) << "a car course prompts a car";
        if (!shown) v->transform().SetPosition(back);
        return shown;
    }

    void Invoke(const char* handler) { world.scene().handlers().Invoke(handler, {}); }

    // The order matters, since each step starts from what the one before left behind: flags are
    // cleared, vehicles left and pages closed before the next state is set.
    void WalkEveryState(const std::string& layout) {
        // The welcome panel stays up through the first drive, so it is checked both on foot and
        // over the driving controls, then hidden for the rest of the walk.
        GameObject* welcome = world.scene().Find("Tutorial", true);
        ASSERT_NE(welcome, nullptr);
        welcome->SetActive(true);
        ExpectClean(layout + " welcome");
        Board("Sports Car");
        ExpectClean(layout + " welcome in a car");
        Leave();
        welcome->SetActive(false);
        ExpectClean(layout + " on foot");
        // The player changes directly from one vehicle to the next; Leave follows only after the
        // last. The map is opened and closed again inside each round, so it does not carry over.
        for (const char* v : {"Sports Car", "Street Bike", "Speedboat", "Prop Plane", "Seaplane", "Helicopter", "Truck"}) {
            Board(v);
            ExpectClean(layout + " in " + v);
            if (AtChallengeStart(v)) ExpectClean(layout + " in " + v + " at a challenge's start");
            manager->IsMap = true;
            ExpectClean(layout + " in " + v + " with the map open");
            manager->IsMap = false;
        }
        Leave();
        manager->IsMap = true;
        ExpectClean(layout + " map");
        manager->IsMap = false;
        Invoke("PauseToggle");
        ExpectClean(layout + " paused");
        Invoke("OpenSettingsHud");
        ExpectClean(layout + " settings");
        Invoke("OpenControlsHud");
        ExpectClean(layout + " controls");
        // Goes back to the pause page and toggles the pause off before the creative menu is
        // opened.
        Invoke("OpenPauseHud");
        Invoke("PauseToggle");
        world.Frames(2);
        Invoke("ToggleCreative");
        ExpectClean(layout + " creative menu");
        // The editor state is set by hand, by hiding one root and showing the other. It comes last
        // because nothing here puts them back.
        if (GameObject* main = world.scene().Find("Main", true)) main->SetActive(false);
        if (GameObject* editor = world.scene().Find("CreateUI", true)) editor->SetActive(true);
        ExpectClean(layout + " editor");
    }

    // The pointers below lead to objects this world holds, so they are good only while it lives.
    testing::TestWorld world;
    UiSystem* ui = nullptr;
    GameManager* manager = nullptr;
    Player* player = nullptr;
};

// False for a missing object as well as for one that is hidden, itself or through a parent.
bool Shown(Scene& scene, const char* name) {
    GameObject* go = scene.Find(name, true);
    return go && go->activeInHierarchy();
}

TEST_F(HudLayout, NoTwoReachableControlsOverlapOnTheDesktop) {
    // These checks confirm which layout is in use before the walk, which would otherwise pass or
    // fail without telling whether the touch controls were part of it.
    world.Frames(2);
    EXPECT_FALSE(Shown(world.scene(), "MoveStick")) << "no touch stick on the desktop";
    EXPECT_FALSE(Shown(world.scene(), "Shoot"));
    Board("Sports Car");
    EXPECT_FALSE(Shown(world.scene(), "Gas")) << "no pedals on the desktop";
    Leave();
    WalkEveryState("desktop");
}

TEST_F(HudLayout, NoTwoReachableControlsOverlapInTheTouchLayout) {
    // The flag is set before the frames run, so the HUD has time to switch before the stick is
    // looked for.
    manager->IsAndroid = true;
    world.Frames(2);
    EXPECT_TRUE(Shown(world.scene(), "MoveStick"));
    EXPECT_TRUE(Shown(world.scene(), "Shoot"));
    Board("Sports Car");
    EXPECT_TRUE(Shown(world.scene(), "Gas"));
    Leave();
    WalkEveryState("touch");
}

TEST_F(HudLayout, TheFirstTouchBringsTheTouchControls) {
    world.Frames(2);
    // The stick must be hidden at first, or its presence after the touch would prove nothing. The
    // test leaves IsAndroid alone: the touch is its only input.
    ASSERT_FALSE(Shown(world.scene(), "MoveStick"));
    world.input().SetTouch(0, {400, 300}, TouchPhase::Began);
    world.Frames(2);
    EXPECT_TRUE(Shown(world.scene(), "MoveStick"));
}

}  // namespace
}  // namespace isles
