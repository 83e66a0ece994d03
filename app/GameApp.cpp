/*
 * Takes the program from its options to an exit code. Run checks any script or map first, so that
 * bad input stops before anything is built. SetUp then creates the log, random seed, online
 * services, engine with its systems, platform and preferences, in that order, and loads the first
 * scene. One of four loops drives the engine, and Finish writes the optional state dump while the
 * scene still exists. The destructor takes the parts down in an order of its own, not the one the
 * member declarations would give.
 */
#include "app/GameApp.h"

#include <chrono>
#include <cstdio>
#include <future>
#include <thread>

#include "app/LaunchClock.h"
#include "app/OnlineServices.h"
#include "app/Platform.h"
#include "app/StopSignals.h"
#include "app/runner/ScenarioRunner.h"
#include "app/runner/StateDump.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/Random.h"
#include "engine/platform/FileIO.h"
#include "engine/platform/Paths.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Application.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/Engine.h"
#include "engine/ui/InputField.h"
#include "world/scenes/WorldScenes.h"

namespace isles {

GameApp::GameApp(AppOptions options) : options_(std::move(options)) {}

GameApp::~GameApp() {
    // The engine goes before the platform; left to the member order, platform_ would go first
    // because it is declared last. prefs_ is destroyed only after this body, so the store is still
    // there while the engine shuts down, and Prefs is detached before it goes.
    engine_.reset();
    platform_.reset();
    online_.reset();
    Prefs::SetStore(nullptr);
    // Null when Run returned before SetUp, as it does for --help or a script that does not parse.
    if (logFile_) Debug::RemoveSink(logFile_);
}

bool GameApp::SetUp(std::string& error) {
    // Has to come before the first DataFolder call, because the log is opened under the folder
    // returned there.
    if (!options_.dataDir.empty()) Paths::SetDataFolder(options_.dataDir);
    const std::string data = Paths::DataFolder();

    logFile_ = std::make_shared<FileSink>(data + "/isles.log");
    Debug::AddSink(std::make_shared<ConsoleSink>());
    Debug::AddSink(logFile_);

    // The preferences file opens on a worker while the window and its GL context are made:
    // nothing before the first scene reads the preferences.
    auto opening = std::async(std::launch::async, [] { return SqlitePrefsStore::Open(SqlitePrefsStore::DefaultPath()); });

    // An explicit --seed wins. Headless and scripted runs otherwise use 1 so that they repeat,
    // which includes map validation because parsing makes it headless. A windowed game takes the
    // clock.
    uint32_t seed = options_.seed.value_or(
        options_.headless || !options_.script.empty()
            ? 1u
            : static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    Random::InitState(seed);
    Application::SetMobilePlatform(options_.touch);

    // Scripted runs keep to themselves: no server unless the script's game needs one.
    online_ = std::make_unique<OnlineServices>(options_.script.empty() && options_.validateMap.empty());
    engine_ = std::make_unique<Engine>();
    engine_->AddSystem(std::make_unique<PhysicsWorld>());
    engine_->AddSystem(std::make_unique<NetPollSystem>());
    engine_->AddSystem(std::make_unique<NavigationSystem>());
    engine_->AddSystem(std::make_unique<AnimationSystem>());
    AudioSystem::Options audio;
    if (options_.headless) {
        audio.backend = AudioBackend::Null;
        audio.nullFollowsFrameTime = true;
    }
    engine_->AddSystem(std::make_unique<AudioSystem>(audio));
    // Headless scripts that take screenshots draw offscreen; other headless runs draw nothing.
    DisplayMode display = DisplayMode::Window;
    // The display mode must be known before the Platform is built, so the script is parsed here
    // just to look for a screenshot command.
    if (options_.headless) {
        bool shoots = false;
        if (!options_.script.empty())
            for (const auto& c : ScenarioScript::Parse(FileIO::ReadFile(options_.script).value_or("")).commands)
                shoots = shoots || c.name == "screenshot";
        display = shoots ? DisplayMode::Offscreen : DisplayMode::Null;
    }
    platform_ = std::make_unique<Platform>(*engine_, display, options_.showFrameTime);
    if (options_.touch) engine_->input().simulateTouchWithMouse = true;
    // Waits for the worker to finish opening the file. The store must be in place before
    // StartScene, since the first scene may read preferences.
    prefs_ = opening.get();
    Prefs::SetStore(prefs_.get());
    // The islands are the same for every player (map files place objects on them); --seed is for play.
    RegisterWorldScenes(*engine_);
    Debug::Logf("isles: data folder {}, seed {}, {}", data, seed, options_.headless ? "headless" : "windowed");
    return StartScene(error);
}

// Loads build index 0 unless --scene is given, which may match either a scene's name or its index
// written as text. The search does not stop at a match, so if several scenes fit, the last one
// registered is loaded.
bool GameApp::StartScene(std::string& error) {
    int index = 0;
    if (!options_.scene.empty()) {
        bool found = false;
        for (const auto& e : engine_->registeredScenes())
            if (e.name == options_.scene || std::to_string(e.buildIndex) == options_.scene) {
                index = e.buildIndex;
                found = true;
            }
        if (!found) {
            error = "no scene named " + options_.scene;
            return false;
        }
    }
    // The right side runs only when the load fails: the comma operator fills in `error` and then
    // yields false.
    return engine_->LoadSceneImmediate(index) || (error = "scene " + std::to_string(index) + " failed", false);
}

// Returns 2 when the script or map cannot be read or parsed and 1 when set-up fails; otherwise the
// code comes from the chosen loop. Help returns before anything is built.
int GameApp::Run() {
    if (options_.help) {
        std::fputs(AppOptions::Usage(), stdout);
        return 0;
    }
    std::string error;
    std::string scriptText;
    if (!options_.script.empty()) {
        auto text = FileIO::ReadFile(options_.script);
        if (!text) {
            std::fprintf(stderr, "isles: cannot read the script %s\n", options_.script.c_str());
            return 2;
        }
        // A script that does not parse stops before anything runs.
        ScenarioScript parsed = ScenarioScript::Parse(*text);
        if (!parsed.ok()) {
            std::fprintf(stderr, "isles: %s:%d: %s\n", options_.script.c_str(), parsed.errorLine, parsed.error.c_str());
            return 2;
        }
    }
    // A map that does not load stops before the world is built.
    if (!options_.validateMap.empty()) {
        // Kept as a member so that RunValidation works on this same copy. It dereferences the
        // optional without a test, relying on the early return below.
        validationMap_ = LoadMapToValidate(options_.validateMap, error);
        if (!validationMap_) {
            std::fprintf(stderr, "isles: %s: %s\n", options_.validateMap.c_str(), error.c_str());
            return 2;
        }
    }
    // Installed ahead of SetUp so that a stop signal during the slow start is caught too. The
    // frame, window and validation loops poll for it before each step.
    StopSignals::Install();
    if (!SetUp(error)) {
        std::fprintf(stderr, "isles: %s\n", error.c_str());
        return 1;
    }
    // A window draws its first frame while the online services finish starting.
    const bool windowed = options_.validateMap.empty() && options_.script.empty() && !options_.headless;
    // RunWindow makes this call itself after its first step; in the other modes the online
    // services finish starting before any loop begins.
    if (!windowed) online_->FinishStart();
    // The order sets the precedence: validation wins over a script when both are given, and
    // --headless matters only when neither is. The `windowed` test above must agree with it.
    int code = !options_.validateMap.empty() ? RunValidation()
               : !options_.script.empty()    ? RunScript()
               : options_.headless           ? RunFrames()
                                             : RunWindow();
    // Reached whatever code the loop returned, so a failed script still leaves its dump. The early
    // returns above write none.
    Finish();
    return code;
}

int GameApp::RunScript() {
    ScenarioHooks hooks;
    // Without drawing, the three screenshot hooks stay empty; placing bodies and typing text are
    // set up either way.
    if (platform_->drawing()) {
        hooks.queueScreenshot = [](const std::string& path, std::string&) {
            ScreenCapture::CaptureScreenshot(path, 1);
            return true;
        };
        hooks.redraw = [this] { engine_->Redraw(); };
        hooks.finishScreenshot = [](std::string& error) {
            // No result at all means that no frame carried out the queued capture, while a result
            // that is not ok names the file that could not be written.
            auto result = ScreenCapture::lastResult();
            if (result && result->ok) return true;
            error = result ? "could not write " + result->path : "no frame was drawn";
            return false;
        };
    }
    hooks.placeBody = [](GameObject& object) {
        // A placed object arrives at rest; the physics world picks the new pose up from the transform.
        for (Rigidbody* body : object.GetComponentsInChildren<Rigidbody>(true)) {
            body->velocity = Vector3::zero();
            body->angularVelocity = Vector3::zero();
        }
    };
    hooks.typeText = [](const std::string& text) {
        InputField* field = InputField::focused();
        // False reports that no field had the focus and nothing was typed.
        if (!field) return false;
        field->Insert(text);
        return true;
    };
    ScenarioRunner runner(*engine_, *prefs_, options_.frameTime, hooks);
    std::string text = *FileIO::ReadFile(options_.script);
    ScenarioResult result = runner.RunText(text);
    if (result.exitCode != 0)
        std::fprintf(stderr, "isles: %s: %s\n", options_.script.c_str(), result.message.c_str());
    else
        Debug::Logf("isles: script {} ran to its end after {} frames", options_.script, runner.framesRun());
    return result.exitCode;
}

int GameApp::RunFrames() {
    // Zero is a real request and runs no steps. Only a negative count, the default, selects 600
    // frames, which is 10 s of game time at 1/60 s each.
    int frames = options_.frames >= 0 ? options_.frames : 600;
    for (int i = 0; i < frames && !engine_->quitRequested(); ++i) {
        // A stop signal becomes an engine quit, so the loop ends through its own condition and the
        // summary is still printed.
        if (StopSignals::Requested()) engine_->Quit();
        else engine_->Step(options_.frameTime);
    }
    std::printf("isles: %lld frames, %.2f s of game time, scene '%s' with %zu objects\n", engine_->time().frameCount,
                engine_->time().time, engine_->scene().name.c_str(), engine_->scene().objectCount());
    return 0;
}

int GameApp::RunWindow() {
    using Clock = std::chrono::steady_clock;
    Application::SetTargetFrameRate(60);
    // Played in real time, a load may take up to 100 ms of a frame: the bar still moves a few times.
    engine_->SetLoadStepBudget(0.1);
    auto last = Clock::now();
    std::string arrivedScene;
    for (long long frame = 0; !engine_->quitRequested() && (options_.frames < 0 || frame < options_.frames); ++frame) {
        if (StopSignals::Requested()) {
            engine_->Quit();
            break;
        }
        auto start = Clock::now();
        // A long stall (a breakpoint, a dragged window) counts as one slow frame, not a jump.
        float dt = std::min(std::chrono::duration<float>(start - last).count(), 0.1f);
        last = start;
        // Copied before the step, which may switch scenes. If a step leaves A for B, the name
        // differs from arrivedScene only in the following frame, so B is logged after the first
        // step that began in it.
        const std::string sceneBefore = engine_->scene().name;
        // The first frame has no earlier one to measure, so dt is close to zero there and the
        // fixed frame time is used instead.
        engine_->Step(frame == 0 ? options_.frameTime : dt);
        platform_->RecordFrame(dt);
        if (frame == 0) online_->FinishStart();
        // Start-up milestones, for the start-up benchmark.
        if (frame == 0 || sceneBefore != arrivedScene) {
            Debug::Logf("Start-up: first frame of scene '{}' drawn {:.0f} ms after launch", sceneBefore,
                        LaunchClock::MillisecondsSinceLaunch());
            arrivedScene = sceneBefore;
        }
        // Read again every frame, so a rate changed during play takes effect at once. Zero or less
        // turns the pacing off.
        if (int fps = Application::targetFrameRate(); fps > 0) {
            // Counted from the start of the frame, so the work is part of the period: at 60 fps a
            // frame that took 10 ms sleeps about 6.7 ms, and one that ran over does not sleep.
            auto next = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
            std::this_thread::sleep_until(next);
        }
    }
    return 0;
}

void GameApp::Finish() {
    if (!options_.dumpFile.empty()) WriteStateDump(options_.dumpFile, engine_->scene(), *prefs_);
}

}  // namespace isles
