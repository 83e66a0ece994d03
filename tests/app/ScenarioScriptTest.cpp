/*
 * Checks how ScenarioScript::Parse turns a text with one command per line into a list of commands,
 * each holding its arguments as strings and the number of its source line. One test feeds it a
 * long script of accepted forms, one feeds it broken lines, and the last looks closely at wait
 * until and autodrive. The tests work on the returned value alone: ok() first, then either the
 * commands or the error line.
 */
#include <gtest/gtest.h>

#include "app/runner/ScenarioScript.h"

namespace isles {
namespace {

// The expectations below pick commands by index, so a command inserted into the text shifts the
// index of those after it.
TEST(ScenarioScript, AcceptsEveryCommandForm) {
    auto s = ScenarioScript::Parse(
        "# comment\n"
        "frames 10\n"
        "seconds 1.5   # trailing comment\n"
        "key down Left Shift\n"
        "key press F12\n"
        "axis Mouse X -0.5\n"
        "button press Jump\n"
        "press WhichGameType 1\n"
        "tap 100 200\n"
        "place tag:Player 1 2 3 90\n"
        "set GameManager.WantedStars 2\n"
        "expect \"Main Camera\".position == 1,2,3\n"
        "prefs set string ActiveUser Ann Lee\n"
        "prefs expect float ViewDistance >= 5000\n"
        "type hello world\n"
        "screenshot shot.png\n"
        "dump state.json\n"
        "click RegisterUI/Register\n"
        "click Sign In Button\n"
        "click DownloadMapBtn showing Lagoon Loop\n");
    ASSERT_TRUE(s.ok()) << s.errorLine << ": " << s.error;
    // The text has 20 lines, but the comment line yields no command.
    ASSERT_EQ(s.commands.size(), 19u);
    EXPECT_EQ(s.commands[2].args, (std::vector<std::string>{"down", "Left Shift"}));
    // Names may contain spaces: the last word of an axis line is its value and the words before it
    // form the name.
    EXPECT_EQ(s.commands[4].args, (std::vector<std::string>{"Mouse X", "-0.5"}));
    EXPECT_EQ(s.commands[10].args[0], "Main Camera.position");
    EXPECT_EQ(s.commands[11].args.back(), "Ann Lee");
    EXPECT_EQ(s.commands[13].args[0], "hello world");
    // A click without "showing" still carries a second argument, which is empty.
    EXPECT_EQ(s.commands[16].args, (std::vector<std::string>{"RegisterUI/Register", ""}));
    EXPECT_EQ(s.commands[17].args, (std::vector<std::string>{"Sign In Button", ""}));
    EXPECT_EQ(s.commands[18].args, (std::vector<std::string>{"DownloadMapBtn", "Lagoon Loop"}));
    EXPECT_EQ(s.commands[0].line, 2);
}

TEST(ScenarioScript, RejectsMalformedLinesWithTheirNumber) {
    struct Case {
        const char* text;
        int line;
    };
    const Case cases[] = {
        {"frames 1\nfly 3\n", 2},
        {"frames ten\n", 1},
        {"frames -1\n", 1},
        {"\n\nseconds\n", 3},
        {"key hold A\n", 1},
        {"key down NoSuchKey\n", 1},
        {"axis Horizontal\n", 1},
        {"press\n", 1},
        {"tap 1\n", 1},
        {"click\n", 1},
        {"click LoginUI/\n", 1},
        {"click showing Go\n", 1},
        {"click Entry showing\n", 1},
        {"place Player 1 2\n", 1},
        {"place Player 1 2 x\n", 1},
        {"set Health 100\n", 1},
        {"expect Player.Health = 100\n", 1},
        {"prefs set int TotalMoney lots\n", 1},
        {"prefs get int TotalMoney\n", 1},
        {"prefs expect bool X == 1\n", 1},
        {"screenshot\n", 1},
        {"dump a b\n", 1},
        {"wait 5\n", 1},
        {"wait until Player.Health 5\n", 1},
        {"wait until Player.Health < 5 timeout 0\n", 1},
        {"wait until Player.Health < 5 timeout soon\n", 1},
        {"autodrive\n", 1},
        {"autodrive off now\n", 1},
        {"autodrive start\n", 1},
    };
    for (const auto& c : cases) {
        auto s = ScenarioScript::Parse(c.text);
        EXPECT_FALSE(s.ok()) << c.text;
        EXPECT_EQ(s.errorLine, c.line) << c.text;
        // One bad line empties the whole result: the valid "frames 1" before "fly 3" is not
        // returned either.
        EXPECT_TRUE(s.commands.empty());
    }
}

TEST(ScenarioScript, WaitUntilAndAutodriveKeepTheirWords) {
    auto s = ScenarioScript::Parse(
        "wait until \"Sports Car\".BodySpeed > 3 timeout 2.5\n"
        "wait until Player.Name == Ann Lee\n"
        "autodrive on\n"
        "autodrive on tag:Finish Line\n"
        "autodrive off\n");
    ASSERT_TRUE(s.ok()) << s.errorLine << ": " << s.error;
    EXPECT_EQ(s.commands[0].args, (std::vector<std::string>{"Sports Car.BodySpeed", ">", "3", "2.5"}));
    // Without a timeout the fourth argument becomes "60", and the compared value runs to the end
    // of the line.
    EXPECT_EQ(s.commands[1].args, (std::vector<std::string>{"Player.Name", "==", "Ann Lee", "60"}));
    EXPECT_EQ(s.commands[2].args, (std::vector<std::string>{"on"}));
    EXPECT_EQ(s.commands[3].args, (std::vector<std::string>{"on", "tag:Finish Line"}));
}

}  // namespace
}  // namespace isles
