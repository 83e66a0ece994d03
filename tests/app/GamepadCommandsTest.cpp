// The scenario runner's gamepad commands: a virtual controller plugged in through SDL, read by
// the SDL input backend like a real one.
#include <gtest/gtest.h>

#include "app/runner/ScenarioRunner.h"
#include "engine/core/Input.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Fields.h"
#include "support/TestWorld.h"

namespace isles {
namespace {

/// What the game reads from the controller this frame.
struct PadReader : Behaviour {
    // Axes are read afresh each frame, so they fall back to zero once the stick is released or the
    // pad is gone.
    float Horizontal = 0, Vertical = 0, LookX = 0;
    // Jumped and Boarding latch, since a press shows as "down" for a single frame and a script may
    // look later. Firing and EngineUp follow the held state, so a script can also see them end.
    bool Jumped = false, Firing = false, EngineUp = false, Boarding = false;
    void Update() override {
        Horizontal = Input::GetAxis("Horizontal");
        Vertical = Input::GetAxis("Vertical");
        LookX = Input::GetAxis("Mouse X");
        if (Input::GetButtonDown("Jump")) Jumped = true;
        if (Input::GetKeyDown(Key::Y)) Boarding = true;
        Firing = Input::GetButton("Fire1");
        EngineUp = Input::GetKey(Key::PageUp);
    }
    // These names are what the scripts write after "Player."; an expectation can read only a field
    // declared here.
    void DeclareFields(FieldRegistry& f) override {
        f.Field("Horizontal", Horizontal);
        f.Field("Vertical", Vertical);
        f.Field("LookX", LookX);
        f.Field("Jumped", Jumped);
        f.Field("Firing", Firing);
        f.Field("EngineUp", EngineUp);
        f.Field("Boarding", Boarding);
    }
};

// Covers parsing alone, so no controller or world is needed. The good script has one command of
// each form on its seven lines.
TEST(GamepadCommands, ParseOnlyTheirForms) {
    auto ok = ScenarioScript::Parse(
        "gamepad attach\n"
        "gamepad stick left -0.5 1\n"
        "gamepad stick right 0 0\n"
        "gamepad trigger right 0.25\n"
        "gamepad button press Start\n"
        "gamepad button down dpup\n"
        "gamepad detach\n");
    ASSERT_TRUE(ok.ok()) << ok.errorLine << ": " << ok.error;
    EXPECT_EQ(ok.commands.size(), 7u);
    // Each entry breaks one rule, such as a missing or extra word, an unknown name, or a value out
    // of range: 1.5 for a stick, -0.1 for a trigger. The second entry has a valid first line,
    // which shows that the error line is counted and not fixed at 1.
    const struct {
        const char* text;
        int line;
    } bad[] = {
        {"gamepad\n", 1},
        {"frames 1\ngamepad shake\n", 2},
        {"gamepad attach now\n", 1},
        {"gamepad stick middle 0 0\n", 1},
        {"gamepad stick left 0\n", 1},
        {"gamepad stick left 1.5 0\n", 1},
        {"gamepad trigger left -0.1\n", 1},
        {"gamepad trigger left full\n", 1},
        {"gamepad button hold a\n", 1},
        {"gamepad button press z\n", 1},
    };
    for (const auto& c : bad) {
        auto s = ScenarioScript::Parse(c.text);
        EXPECT_FALSE(s.ok()) << c.text;
        EXPECT_EQ(s.errorLine, c.line) << c.text;
    }
}

class GamepadRun : public ::testing::Test {
protected:
    // Scripts find the object by the name "Player", so it must exist before Run.
    GamepadRun() {
        GameObject* p = world.scene().Create("Player");
        reader = p->AddComponent<PadReader>();
    }
    // Each call makes a new runner with a step of 1/60 second, on the same world and prefs.
    ScenarioResult Run(const std::string& text) { return ScenarioRunner(world.engine(), prefs, 1.f / 60.f).RunText(text); }

    testing::TestWorld world;
    MemoryPrefsStore prefs;
    PadReader* reader;
};

// The small stick value 0.1 must read as exactly 0, and 0.5 as something between 0.3 and 0.5,
// which shows a dead zone at work. At the detach the right stick is still at -1 and the right
// shoulder still down, so the last checks prove that removing the pad clears them, not an earlier
// release.
TEST_F(GamepadRun, SticksTriggersAndButtonsReachTheGameAndLeaveWithThePad) {
    auto r = Run(
        "gamepad attach\n"
        "gamepad stick left 0 1\n"
        "gamepad stick right -1 0\n"
        "frames 1\n"
        "expect Player.Vertical > 0.99\n"
        "expect Player.Horizontal == 0\n"
        "expect Player.LookX < -0.99\n"
        "gamepad stick left 0.1 0.5\n"
        "frames 1\n"
        "expect Player.Horizontal == 0\n"
        "expect Player.Vertical > 0.3\n"
        "expect Player.Vertical < 0.5\n"
        "gamepad button press a\n"
        "gamepad button press y\n"
        "frames 1\n"
        "expect Player.Jumped == true\n"
        "expect Player.Boarding == true\n"
        "gamepad trigger right 1\n"
        "gamepad button down rightshoulder\n"
        "frames 1\n"
        "expect Player.Firing == true\n"
        "expect Player.EngineUp == true\n"
        "gamepad trigger right 0\n"
        "frames 1\n"
        "expect Player.Firing == false\n"
        "gamepad detach\n"
        "frames 1\n"
        "expect Player.Vertical == 0\n"
        "expect Player.LookX == 0\n"
        "expect Player.EngineUp == false\n");
    EXPECT_EQ(r.exitCode, 0) << r.message;
}

// The script parses, so the status is 1 for a failed run. The message must name both the line and
// the missing command.
TEST_F(GamepadRun, CommandsBeforeAttachFailNamingTheFix) {
    auto r = Run("frames 1\ngamepad stick left 0 1\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.message.find("line 2"), std::string::npos);
    EXPECT_NE(r.message.find("gamepad attach"), std::string::npos);
}

}  // namespace
}  // namespace isles
