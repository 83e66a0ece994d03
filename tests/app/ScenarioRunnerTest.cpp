/*
 * Runs short scenario scripts against a small world and checks the exit code, the message and the
 * state left behind. Status 0 means the script passed, 1 that a command or expectation failed
 * while running, and 2 that the script did not parse. Most tests share RunnerTest, whose fake
 * buttons call handlers through the scene; the click test builds a real UI instead. Within one
 * test, successive runs share world and prefs, so later scripts start from what earlier ones left.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/runner/ScenarioRunner.h"
#include "app/runner/StateDump.h"
#include "engine/core/Screen.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Fields.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSystem.h"
#include "support/TestWorld.h"

namespace isles {
namespace {

// Gives scripts a number that changes by a known amount: one point per frame with Left Shift held,
// whatever the frame's length.
struct Health : Behaviour {
    float Health = 100;
    int WantedStars = 0;
    bool Jumped = false;
    std::string Name = "p";
    void Update() override {
        // Latched, because the press is visible for one frame only.
        if (Input::GetButtonDown("Jump")) Jumped = true;
        if (Input::GetKey(Key::LeftShift)) Health -= 1;
    }
    void DeclareFields(FieldRegistry& f) override {
        f.Field("Health", Health);
        f.Field("WantedStars", WantedStars);
        f.Field("Jumped", Jumped);
        f.Field("Name", Name);
    }
};

/// A pressable stand-in with the semantics the UI button has.
struct FakeButton : Component, Pressable {
    std::string handler, arg;
    bool interactable = true;
    const std::string& handlerName() const override { return handler; }
    const std::string& handlerArg() const override { return arg; }
    // An inactive parent blocks the press as well as the button's own flag.
    bool CanPress() const override { return interactable && gameObject().activeInHierarchy(); }
    // The argument travels as text; Menu reads it as an integer and Choices as a string.
    void Press() override { gameObject().scene().handlers().Invoke(handler, HandlerArg(arg)); }
};

struct Menu : Behaviour {
    // No button sends -1, so it means that nothing was chosen.
    int chosen = -1;
    void Awake() override {
        BindHandler("WhichGameType", [this](const HandlerArg& a) { chosen = a.Int(); });
    }
};

struct Choices : Behaviour {
    // Keeps every call in order, so a repeated or unwanted tap shows up too.
    std::vector<std::string> made;
    void Awake() override {
        BindHandler("Choose", [this](const HandlerArg& a) { made.push_back(a.text()); });
    }
};

class RunnerTest : public ::testing::Test {
protected:
    RunnerTest() {
        GameObject* p = world.scene().Create("Player");
        p->tag = "Player";
        health = p->AddComponent<Health>();
        GameObject* menuObject = world.scene().Create("Menu");
        menu = menuObject->AddComponent<Menu>();
        // The buttons are children of the menu object, so switching that one off disables all
        // three. Their arguments are "0", "1" and "2".
        for (int i = 0; i < 3; ++i) {
            auto* b = world.scene().Create("Button" + std::to_string(i), &menuObject->transform())->AddComponent<FakeButton>();
            b->handler = "WhichGameType";
            b->arg = std::to_string(i);
            buttons.push_back(b);
        }
    }
    // A new runner for each script, at 1/60 second per frame.
    ScenarioResult Run(const std::string& text) { return ScenarioRunner(world.engine(), prefs, 1.f / 60.f).RunText(text); }

    testing::TestWorld world;
    MemoryPrefsStore prefs;
    Health* health;
    Menu* menu;
    std::vector<FakeButton*> buttons;
};

// Ten frames with the key held take Health from 100 to 90, and the five after its release must
// cost nothing. The script reaches the same object by name, by tag and by component type.
TEST_F(RunnerTest, DrivesInputFieldsAndPrefs) {
    auto r = Run(
        "button press Jump\n"
        "frames 1\n"
        "expect Player.Jumped == true\n"
        "key down Left Shift\n"
        "frames 10\n"
        "key up Left Shift\n"
        "frames 5\n"
        "expect tag:Player.Health == 90\n"
        "set Health.WantedStars 3\n"
        "expect Player.WantedStars >= 3\n"
        "prefs set float ViewDistance 5000\n"
        "prefs expect float ViewDistance == 5000\n"
        "place Player 1 2 3 90\n"
        "expect Player.position == 1,2,3\n"
        "expect Player.Name == p\n");
    EXPECT_EQ(r.exitCode, 0) << r.message;
    EXPECT_EQ(health->WantedStars, 3);
}

TEST_F(RunnerTest, FailedExpectationStopsWithLineFieldAndValue) {
    auto r = Run("frames 1\nexpect Player.Health < 50\nset Player.Health 1\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.message.find("line 2"), std::string::npos);
    EXPECT_NE(r.message.find("Player.Health"), std::string::npos);
    EXPECT_NE(r.message.find("100"), std::string::npos);
    EXPECT_EQ(health->Health, 100);  // nothing after the failure ran
}

TEST_F(RunnerTest, WaitUntilRunsFramesUntilTheConditionHolds) {
    // From 100 down to 70 takes 30 frames, half a second and well within the timeout.
    auto r = Run("key down Left Shift\nwait until Player.Health <= 70 timeout 5\nkey up Left Shift\n");
    EXPECT_EQ(r.exitCode, 0) << r.message;
    EXPECT_EQ(health->Health, 70) << "no frame runs once the condition holds";

    // The key is up, so Health stays at 70 and this condition can never hold.
    auto late = Run("wait until Player.Health < 50 timeout 0.5\nset Player.Health 1\n");
    EXPECT_EQ(late.exitCode, 1);
    EXPECT_NE(late.message.find("line 1"), std::string::npos) << late.message;
    EXPECT_NE(late.message.find("timed out"), std::string::npos) << late.message;
    EXPECT_NE(late.message.find("70"), std::string::npos) << "names the last value: " << late.message;
    EXPECT_EQ(health->Health, 70);
    // 30 frames from the first script and 0.5 seconds of waiting add up to about 1 second; the
    // tolerance allows three frames.
    EXPECT_NEAR(world.engine().time().time, 0.5 + 30.0 / 60.0, 0.05) << "waited the timeout in game time";
}

TEST_F(RunnerTest, AutodriveNeedsASeatedPlayer) {
    // The command is valid, so this is a failed run with status 1, not a parse error.
    auto r = Run("autodrive on\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.message.find("not in a vehicle"), std::string::npos) << r.message;
}

// The first line is valid and would set Health to 5. That it stays 100 shows the whole script is
// parsed before any of it runs.
TEST_F(RunnerTest, ParseErrorRunsNothing) {
    auto r = Run("set Player.Health 5\nfrobnicate\n");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.message.find("line 2"), std::string::npos);
    EXPECT_EQ(health->Health, 100);
}

TEST_F(RunnerTest, PressesOnlyActiveInteractableButtonsWithTheArgument) {
    EXPECT_EQ(Run("press WhichGameType 2\n").exitCode, 0);
    EXPECT_EQ(menu->chosen, 2);
    // A button is bound to the handler but cannot be pressed, which must read differently from
    // having no bound button, as in the last case below.
    buttons[1]->interactable = false;
    auto r = Run("press WhichGameType 1\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.message.find("none is active and interactable"), std::string::npos);
    // Button 0 is itself still interactable; only its parent is switched off.
    buttons[0]->gameObject().transform().parent()->gameObject().SetActive(false);
    EXPECT_EQ(Run("press WhichGameType 0\n").exitCode, 1);
    r = Run("press EnterChallenge\n");
    EXPECT_NE(r.message.find("no button is bound"), std::string::npos);
}

// The position is 1,2,3, so y is 2 and lies between the two bounds. The failed check on x must
// report the single number 1. Health is a plain number and therefore has no axis to pick.
TEST_F(RunnerTest, OneAxisOfAVectorFieldComparesAsANumberAndIsReadOnly) {
    EXPECT_EQ(Run("place Player 1 2 3\n"
                  "expect Player.position.y > 1.5\n"
                  "expect Player.position.y < 2.5\n"
                  "expect Player.position.z == 3\n").exitCode, 0);
    auto r = Run("expect Player.position.x > 5\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.message.find("Player.position.x"), std::string::npos);
    EXPECT_NE(r.message.find("is 1"), std::string::npos) << r.message;
    EXPECT_NE(Run("set Player.position.y 4\n").message.find("read-only"), std::string::npos);
    EXPECT_NE(Run("expect Player.Health.y == 1\n").message.find("has no axis 'y'"), std::string::npos);
    EXPECT_NE(Run("expect Nobody.position.y == 1\n").message.find("no object, tag or component named 'Nobody'"),
              std::string::npos);
}

TEST_F(RunnerTest, UnknownObjectsAndReadOnlyFieldsFail) {
    EXPECT_NE(Run("expect Nobody.Health == 1\n").message.find("no object, tag or component named 'Nobody'"),
              std::string::npos);
    EXPECT_NE(Run("expect Player.Mana == 1\n").message.find("has no field 'Mana'"), std::string::npos);
    // Text that is no number passes the parser, which does not know the field's type, and fails
    // with status 1 when the command runs.
    EXPECT_EQ(Run("set Player.Health lots\n").exitCode, 1);
    EXPECT_EQ(Run("screenshot x.png\n").exitCode, 1);
}

TEST_F(RunnerTest, DumpHoldsPrefsObjectsAndFields) {
    // The same key is stored as int and as float, and the dump must keep both, which makes three
    // entries with the string.
    prefs.SetInt("TotalMoney", 5);
    prefs.SetFloat("TotalMoney", 2.5f);
    prefs.SetString("ActiveUser", "Guest");
    auto dump = nlohmann::json::parse(BuildStateDump(world.scene(), prefs));
    ASSERT_EQ(dump["prefs"].size(), 3u);
    EXPECT_EQ(dump["prefs"][0]["type"], "int");
    EXPECT_EQ(dump["prefs"][1]["type"], "float");
    EXPECT_EQ(dump["prefs"][2]["value"], "Guest");
    // Index 0 is the player because the fixture creates it before the menu.
    auto& player = dump["objects"][0];
    EXPECT_EQ(player["name"], "Player");
    EXPECT_EQ(player["tag"], "Player");
    EXPECT_EQ(player["components"][0]["type"], "Health");
    EXPECT_EQ(player["components"][0]["fields"]["Health"], 100.0);
    EXPECT_EQ(player["position"].size(), 3u);
}

}  // namespace
}  // namespace isles

namespace isles {
namespace {

// Two panels share a button name, a third hides a button behind a cover, a fourth is hidden.
TEST(RunnerClick, ClicksOnlyWhatAPlayerCouldReachAndSaysWhyNot) {
    // The anchored panels are placed relative to the screen, so a fixed size keeps them from
    // overlapping by accident.
    Screen::SetSize(1280, 720);
    testing::TestWorld world;
    MemoryPrefsStore prefs;
    world.engine().AddSystem(std::make_unique<UiSystem>());
    auto* choices = world.scene().Create("Choices")->AddComponent<Choices>();
    UiBuilder ui(world.scene());
    Transform* canvas = &ui.CreateCanvas("Menu")->transform();
    using namespace UiAnchor;
    // Both this panel and RegisterUI hold a button named "Go", so the bare name is ambiguous while
    // a path or a label is not.
    Transform* login = &ui.AddPanel(canvas, "LoginUI", {Center, {}, {200, 200}})->transform();
    InputField* email = ui.AddInputField(login, "Email", {Top, {0, -40}, {180, 32}}, "E-mail");
    ui.AddButton(login, "Go", {Bottom, {0, 20}, {120, 32}}, "GO", "Choose", "login");
    Transform* reg = &ui.AddPanel(canvas, "RegisterUI", {Left, {110, 0}, {200, 200}})->transform();
    ui.AddButton(reg, "Go", {Bottom, {0, 20}, {120, 32}}, "JOIN", "Choose", "register");
    Transform* covered = &ui.AddPanel(canvas, "Covered", {Right, {-110, 0}, {200, 200}})->transform();
    ui.AddButton(covered, "Hidden", {Center, {}, {120, 32}}, "HIDDEN", "Choose", "hidden");
    // Has the same place and size as "Covered" and is added after it, so it lies on top and takes
    // the click.
    ui.AddPanel(canvas, "Cover", {Right, {-110, 0}, {200, 200}});
    ui.AddButton(canvas, "Gone", {Top, {0, -20}, {120, 32}}, "GONE", "Choose", "gone")->gameObject().SetActive(false);
    auto run = [&](const std::string& text) { return ScenarioRunner(world.engine(), prefs, 1.f / 60.f).RunText(text); };

    // The click on the field has to focus it before the typing, and the frames in between let each
    // input take effect. The two buttons are then told apart once by path and once by the text
    // they show.
    auto r = run("click Email\nframes 1\ntype ann@example.com\nframes 1\nclick LoginUI/Go\nframes 2\n"
                 "click Go showing JOIN\nframes 2\n");
    EXPECT_EQ(r.exitCode, 0) << r.message;
    EXPECT_EQ(email->text, "ann@example.com");
    const std::vector<std::string> made{"login", "register"};
    EXPECT_EQ(choices->made, made);

    // Each reason is part of the message a script writer gets, so the five causes must stay
    // distinguishable.
    const std::pair<const char*, const char*> refused[] = {
        {"click Go\n", "2 shown UI objects are 'Go'"},
        {"click Hidden\n", "covered"},
        {"click Gone\n", "not shown"},
        {"click Nobody\n", "no UI object is named 'Nobody'"},
        {"click Go showing STOP\n", "'Go' showing 'STOP' is not shown"},
    };
    for (const auto& [script, reason] : refused) {
        r = run(script);
        EXPECT_EQ(r.exitCode, 1) << script;
        EXPECT_NE(r.message.find(reason), std::string::npos) << r.message;
    }
    // Gives any tap still waiting in the input time to arrive before the list is compared again.
    world.Frames(2);
    EXPECT_EQ(choices->made, made) << "a refused click taps nothing";
}

}  // namespace
}  // namespace isles
