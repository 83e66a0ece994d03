#pragma once
/// Runs a parsed scenario script against the engine, frame by frame, as a person would play.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/runner/ScenarioScript.h"
#include "progression/CourseBot.h"

namespace isles {

class Engine;
class PrefsStore;
class VirtualGamepad;

/// What a run needs from the app beyond the engine.
struct ScenarioHooks {
    /// Queues a screenshot of the current state to the file; false with the reason in `error`.
    /// Empty: this run has no renderer.
    std::function<bool(const std::string& path, std::string& error)> queueScreenshot;
    /// Draws the queued picture without running a frame, so a run is the same with and without
    /// screenshots. Empty: the runner runs one frame to draw it.
    std::function<void()> redraw;
    /// After the drawing: whether the file was written, with the reason in `error` when not.
    std::function<bool(std::string& error)> finishScreenshot;
    /// Moves an object's physics body with its transform (zeroing its velocity). Optional.
    std::function<void(class GameObject& object)> placeBody;
    /// Types text into the focused input field; false when none has focus. Empty: the text is
    /// fed to the input state as typed characters.
    std::function<bool(const std::string& text)> typeText;
};

/// Exit codes: 0 ran to the end, 1 an expectation or a step failed, 2 the script did not parse.
struct ScenarioResult {
    int exitCode = 0;
    std::string message;
};

class ScenarioRunner {
public:
    ScenarioRunner(Engine& engine, PrefsStore& prefs, float frameTime, ScenarioHooks hooks = {});
    ~ScenarioRunner();
    ScenarioResult Run(const ScenarioScript& script);
    /// Parses and runs; a parse error gives exit code 2 with the line number.
    ScenarioResult RunText(const std::string& text);
    /// Frames run so far.
    long long framesRun() const { return framesRun_; }

private:
    std::string Execute(const ScenarioCommand& c);  // empty when fine, else the failure
    void Frame();
    std::string WaitUntil(const ScenarioCommand& c);
    std::string AutoDrive(const ScenarioCommand& c);
    std::string Gamepad(const ScenarioCommand& c);

    Engine& engine_;
    PrefsStore& prefs_;
    float frameTime_;
    ScenarioHooks hooks_;
    std::vector<std::function<void()>> releaseAfterFrame_;
    long long framesRun_ = 0;
    int nextFinger_ = 100;
    /// The driver bot of `autodrive`, aimed before every frame.
    CourseBot bot_;
    /// The controller of `gamepad attach`, read by the SDL input backend.
    std::unique_ptr<VirtualGamepad> pad_;
};

}  // namespace isles
