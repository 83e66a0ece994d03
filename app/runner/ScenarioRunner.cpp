/*
 * Runs a script command by command against the engine. Execute returns an empty string on success
 * or the reason for the failure, and the first failure ends the run: the result holds 1 for a
 * failed command, 2 for a script that did not parse, and 0 when the script ends or the game quits.
 * Input commands only record state; it reaches the game when a later command steps the engine
 * through Frame. One-frame presses queue their release, which Frame carries out after its step.
 */
#include "app/runner/ScenarioRunner.h"

#include "app/StopSignals.h"

#include <fmt/format.h>

#include "app/runner/FieldAccess.h"
#include "app/runner/StateDump.h"
#include "app/runner/UiClick.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/SdlInputBackend.h"
#include "engine/render/VirtualGamepad.h"
#include "engine/scene/Engine.h"
#include "engine/ui/UiSystem.h"

namespace isles {
namespace {

float ToFloat(const std::string& s) {
    float v = 0;
    Format::ParseFloat(s, v);
    return v;
}

int ToInt(const std::string& s) {
    int v = 0;
    Format::ParseInt(s, v);
    return v;
}

}  // namespace

ScenarioRunner::ScenarioRunner(Engine& engine, PrefsStore& prefs, float frameTime, ScenarioHooks hooks)
    : engine_(engine), prefs_(prefs), frameTime_(frameTime), hooks_(std::move(hooks)) {}

ScenarioRunner::~ScenarioRunner() = default;

ScenarioResult ScenarioRunner::RunText(const std::string& text) {
    ScenarioScript script = ScenarioScript::Parse(text);
    if (!script.ok()) return {2, fmt::format("line {}: {}", script.errorLine, script.error)};
    return Run(script);
}

ScenarioResult ScenarioRunner::Run(const ScenarioScript& script) {
    // Run can be called without RunText, so the parse result is checked here too.
    if (!script.ok()) return {2, fmt::format("line {}: {}", script.errorLine, script.error)};
    for (const auto& c : script.commands) {
        if (std::string failure = Execute(c); !failure.empty())
            return {1, fmt::format("line {}: {}: {}", c.line, c.text, failure)};
        // Tested after the failure, so a command that fails while the game is quitting still gives
        // 1.
        if (engine_.quitRequested()) return {0, fmt::format("the game quit at line {}", c.line)};
    }
    return {0, {}};
}

void ScenarioRunner::Frame() {
    // A stop signal becomes an ordinary quit. From then on Frame returns without stepping and time
    // stands still, so every loop around it must test quitRequested or it would not end.
    if (StopSignals::Requested()) engine_.Quit();
    if (engine_.quitRequested()) return;
    bot_.Aim();
    engine_.Step(frameTime_);
    ++framesRun_;
    // The list is taken out before the releases run, so one that queued another would leave it for
    // the next frame rather than change the list being walked. The clear is needed because a
    // moved-from vector has no guaranteed content.
    auto releases = std::move(releaseAfterFrame_);
    releaseAfterFrame_.clear();
    for (auto& r : releases) r();
}

std::string ScenarioRunner::Execute(const ScenarioCommand& c) {
    const auto& a = c.args;
    InputState& input = engine_.input();
    Scene& scene = engine_.scene();

    if (c.name == "frames") {
        for (int i = 0, n = ToInt(a[0]); i < n && !engine_.quitRequested(); ++i) Frame();
    } else if (c.name == "seconds") {
        // The small margin keeps rounding from costing an extra frame: when one second is asked
        // for from time 0, a sum of frame times that reaches 0.9999999 is enough.
        double until = engine_.time().time + ToFloat(a[0]) - 1e-6;
        // Only fails when time really has to pass; "seconds 0" succeeds in a frozen game.
        if (Time::timeScale() == 0 && engine_.time().time < until)
            return "game time is frozen (time scale 0), so seconds would never pass";
        while (engine_.time().time < until && !engine_.quitRequested()) Frame();
    } else if (c.name == "key") {
        Key key = KeyFromName(a[1]);
        if (a[0] == "press") {
            input.SetKey(key, true);
            // Without this the key would stay down, as it does after "down". The key is captured
            // by value because the release runs after this command has returned.
            releaseAfterFrame_.push_back([&input, key] { input.SetKey(key, false); });
        } else {
            input.SetKey(key, a[0] == "down");
        }
    } else if (c.name == "button") {
        std::string name = a[1];
        if (a[0] == "press") {
            input.SetButtonOverride(name, true);
            releaseAfterFrame_.push_back([&input, name] { input.SetButtonOverride(name, false); });
        } else {
            input.SetButtonOverride(name, a[0] == "down");
        }
    } else if (c.name == "axis") {
        input.SetAxisOverride(a[0], ToFloat(a[1]));
    } else if (c.name == "press") {
        const std::string& handler = a[0];
        int bound = 0;
        // Looks for a button bound to the handler and, if a second argument is given, to that
        // argument too. Matches that cannot be pressed are counted and passed over, so the
        // messages below can tell "nothing bound" from "bound but not usable".
        for (auto& go : scene.objects()) {
            if (go->isDestroying() || scene.hidden(*go)) continue;
            for (auto& comp : go->components()) {
                auto* p = dynamic_cast<Pressable*>(comp.get());
                if (!p || p->handlerName() != handler || (a.size() == 2 && p->handlerArg() != a[1])) continue;
                ++bound;
                if (p->CanPress()) {
                    p->Press();
                    // Leaves both loops at once, since the press could change the very lists they
                    // walk.
                    return {};
                }
            }
        }
        std::string what = a.size() == 2 ? fmt::format("'{} {}'", handler, a[1]) : fmt::format("'{}'", handler);
        if (bound == 0) return "no button is bound to " + what;
        return fmt::format("{} button(s) bound to {}, but none is active and interactable", bound, what);
    } else if (c.name == "tap") {
        // Each tap or click takes a new finger number, so several before the same frame remain
        // separate touches. Began and Ended are both set before any frame runs.
        int finger = nextFinger_++;
        Vector2 at{ToFloat(a[0]), ToFloat(a[1])};
        input.SetTouch(finger, at, TouchPhase::Began);
        input.SetTouch(finger, at, TouchPhase::Ended);
    } else if (c.name == "click") {
        UiSystem* ui = engine_.GetSystem<UiSystem>();
        if (!ui) return "this run has no UI";
        std::string error;
        auto at = FindClickPoint(scene, *ui, a[0], a[1], error);
        if (!at) return error;
        int finger = nextFinger_++;
        input.SetTouch(finger, *at, TouchPhase::Began);
        input.SetTouch(finger, *at, TouchPhase::Ended);
    } else if (c.name == "place") {
        GameObject* go = FindScriptObject(scene, a[0]);
        if (!go) return "no object named '" + a[0] + "'";
        Vector3 p{ToFloat(a[1]), ToFloat(a[2]), ToFloat(a[3])};
        if (a.size() == 5)
            go->transform().SetPositionAndRotation(p, Quaternion::Euler(0, ToFloat(a[4]), 0));
        else
            go->transform().SetPosition(p);
        // Called last so that the hook finds the object at its new place. Without a fifth argument
        // the object keeps its rotation.
        if (hooks_.placeBody) hooks_.placeBody(*go);
    } else if (c.name == "set") {
        std::string error;
        auto field = ResolveField(scene, a[0], error);
        if (!field) return error;
        if (!field->entry.set) return "field '" + a[0] + "' is read-only";
        FieldValue value;
        // The current value is passed as the sample to convert the text by, so the setter receives
        // the type it expects.
        if (!FieldRegistry::FromText(a[1], field->entry.get(), value))
            return "'" + a[1] + "' does not fit field '" + a[0] + "'";
        field->entry.set(value);
    } else if (c.name == "expect") {
        std::string error;
        auto field = ResolveField(scene, a[0], error);
        if (!field) return error;
        // The value is read once, so the one compared is also the one reported on failure.
        FieldValue actual = field->entry.get(), expected;
        if (!FieldRegistry::FromText(a[2], actual, expected))
            return "'" + a[2] + "' does not fit field '" + a[0] + "'";
        if (!CompareFieldValues(actual, a[1], expected))
            return fmt::format("expectation failed: {} ({}) is {}", a[0], field->owner, FieldRegistry::ToText(actual));
    } else if (c.name == "prefs") {
        const std::string &type = a[1], &key = a[2];
        if (a[0] == "set") {
            if (type == "int") prefs_.SetInt(key, ToInt(a[3]));
            else if (type == "float") prefs_.SetFloat(key, ToFloat(a[3]));
            else prefs_.SetString(key, a[3]);
            return {};
        }
        // In this form a[3] is the operator and the value follows in a[4], whereas "set" has its
        // value in a[3].
        FieldValue actual, expected;
        if (type == "int") {
            actual = prefs_.GetInt(key);
            expected = ToInt(a[4]);
        } else if (type == "float") {
            actual = prefs_.GetFloat(key);
            expected = ToFloat(a[4]);
        } else {
            actual = prefs_.GetString(key);
            expected = a[4];
        }
        if (!CompareFieldValues(actual, a[3], expected))
            return fmt::format("expectation failed: prefs {} '{}' is {}", type, key, FieldRegistry::ToText(actual));
    } else if (c.name == "type") {
        // The hook can report that nothing has focus; text added straight to the input cannot fail
        // this way.
        if (hooks_.typeText) {
            if (!hooks_.typeText(a[0])) return "no input field has keyboard focus";
        } else {
            input.AddText(a[0]);
        }
    } else if (c.name == "screenshot") {
        if (!hooks_.queueScreenshot || !hooks_.finishScreenshot)
            return "screenshots need the renderer, which this run does not have";
        std::string error;
        if (!hooks_.queueScreenshot(a[0], error)) return "screenshot failed: " + error;
        // A frame has to be drawn between queueing the capture and finishing it. Without a redraw
        // hook that is a full game frame, so the screenshot also moves the game on by one step.
        if (hooks_.redraw)
            hooks_.redraw();
        else
            Frame();
        if (!hooks_.finishScreenshot(error)) return "screenshot failed: " + error;
    } else if (c.name == "wait") {
        return WaitUntil(c);
    } else if (c.name == "autodrive") {
        return AutoDrive(c);
    } else if (c.name == "gamepad") {
        return Gamepad(c);
    } else if (c.name == "dump") {
        if (!WriteStateDump(a[0], scene, prefs_)) return "could not write " + a[0];
    }
    return {};
}

// Tests the condition before each step, so one that already holds costs no frame, and the deadline
// is looked at only after the test. With a timeout of 1 and frames of 0.25 s at normal time scale,
// it is tested at 0, 0.25, 0.5, 0.75 and 1 before giving up.
std::string ScenarioRunner::WaitUntil(const ScenarioCommand& c) {
    const auto& a = c.args;
    Scene& scene = engine_.scene();
    const double deadline = engine_.time().time + ToFloat(a[3]);
    std::string last;
    while (true) {
        // The object may appear or its field become readable while waiting.
        std::string error;
        if (auto field = ResolveField(scene, a[0], error)) {
            FieldValue actual = field->entry.get(), expected;
            // Text that does not fit the field ends the wait at once, unlike a field that cannot
            // be resolved yet.
            if (!FieldRegistry::FromText(a[2], actual, expected)) return "'" + a[2] + "' does not fit field '" + a[0] + "'";
            if (CompareFieldValues(actual, a[1], expected)) return {};
            last = fmt::format("{} ({}) is {}", a[0], field->owner, FieldRegistry::ToText(actual));
        } else {
            // Kept so that a timeout can say why the field was not found.
            last = error;
        }
        // Not a failure: Run sees the same flag and reports the quit.
        if (engine_.quitRequested()) return {};
        if (engine_.time().time >= deadline) return fmt::format("timed out after {} s: {}", a[3], last);
        // Tested on every round because the game may freeze time during the wait.
        if (Time::timeScale() == 0) return "game time is frozen (time scale 0), so the wait would never end: " + last;
        Frame();
    }
}

// Only starts or stops the bot; the aiming is done in Frame, before each step. The word "marker"
// is matched before object names, so an object of that name needs another spec, such as its tag.
std::string ScenarioRunner::AutoDrive(const ScenarioCommand& c) {
    const auto& a = c.args;
    if (a[0] == "off") {
        bot_.Stop();
        return {};
    }
    Scene& scene = engine_.scene();
    if (a.size() == 1) return bot_.Start(scene, CourseBotAim::Challenge);
    if (a[1] == "marker") return bot_.Start(scene, CourseBotAim::Marker);
    GameObject* target = FindScriptObject(scene, a[1]);
    if (!target) return "no object named '" + a[1] + "'";
    return bot_.Start(scene, CourseBotAim::Object, &target->transform());
}

std::string ScenarioRunner::Gamepad(const ScenarioCommand& c) {
    const auto& a = c.args;
    if (a[0] == "attach") {
        // A run without a window has no SDL input yet; the pad needs one to be read.
        SdlInputBackend* backend = engine_.GetSystem<SdlInputBackend>();
        if (!backend) backend = engine_.AddSystem(std::make_unique<SdlInputBackend>(nullptr, &engine_.input()));
        // The pad is created once and kept after a detach, because queued button releases hold a
        // bare pointer to it.
        if (!pad_) pad_ = std::make_unique<VirtualGamepad>();
        std::string error;
        if (!pad_->Attach(error)) return "the virtual game controller could not be attached: " + error;
        // The backend opens the pad as it is reported, so what the script moves next is read.
        backend->PollInput();
        return {};
    }
    if (!pad_ || !pad_->attached()) return "no game controller is attached (gamepad attach first)";
    if (a[0] == "detach") {
        pad_->Detach();
        return {};
    }
    const PadSide side = a[1] == "left" ? PadSide::Left : PadSide::Right;
    if (a[0] == "stick") {
        pad_->SetStick(side, ToFloat(a[2]), ToFloat(a[3]));
    } else if (a[0] == "trigger") {
        pad_->SetTrigger(side, ToFloat(a[2]));
    } else {
        const PadButton button = *PadButtonFromName(a[2]);
        // Both "down" and "press" push the button; only "press" also queues the release.
        pad_->SetButton(button, a[1] != "up");
        if (a[1] == "press") {
            // Held through one frame, let go before the next poll.
            VirtualGamepad* pad = pad_.get();
            releaseAfterFrame_.push_back([pad, button] { pad->SetButton(button, false); });
        }
    }
    return {};
}

}  // namespace isles
