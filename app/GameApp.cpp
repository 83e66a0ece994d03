#include "app/GameApp.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "app/DemoScene.h"
#include "app/OnlineServices.h"
#include "app/runner/ScenarioRunner.h"
#include "app/runner/StateDump.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/Random.h"
#include "engine/platform/FileIO.h"
#include "engine/platform/Paths.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/scene/Application.h"
#include "engine/scene/Engine.h"

namespace isles {

GameApp::GameApp(AppOptions options) : options_(std::move(options)) {}

GameApp::~GameApp() {
    engine_.reset();
    online_.reset();
    Prefs::SetStore(nullptr);
    if (logFile_) Debug::RemoveSink(logFile_);
}

bool GameApp::SetUp(std::string& error) {
    if (!options_.dataDir.empty()) Paths::SetDataFolder(options_.dataDir);
    const std::string data = Paths::DataFolder();

    logFile_ = std::make_shared<FileSink>(data + "/isles.log");
    Debug::AddSink(std::make_shared<ConsoleSink>());
    Debug::AddSink(logFile_);

    prefs_ = SqlitePrefsStore::Open(SqlitePrefsStore::DefaultPath());
    Prefs::SetStore(prefs_.get());

    uint32_t seed = options_.seed.value_or(
        options_.headless || !options_.script.empty()
            ? 1u
            : static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    Random::InitState(seed);
    Application::SetMobilePlatform(options_.touch);

    // Scripted runs keep to themselves: no server unless the script's game needs one.
    online_ = std::make_unique<OnlineServices>(options_.script.empty());
    engine_ = std::make_unique<Engine>();
    engine_->AddSystem(std::make_unique<NetPollSystem>());
    engine_->AddSystem(std::make_unique<NavigationSystem>());
    AudioSystem::Options audio;
    if (options_.headless) {
        audio.backend = AudioBackend::Null;
        audio.nullFollowsFrameTime = true;
    }
    engine_->AddSystem(std::make_unique<AudioSystem>(audio));
    RegisterDemoScene(*engine_);
    Debug::Logf("isles: data folder {}, seed {}, {}", data, seed, options_.headless ? "headless" : "windowed");
    return StartScene(error);
}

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
    return engine_->LoadSceneImmediate(index) || (error = "scene " + std::to_string(index) + " failed", false);
}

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
    if (!SetUp(error)) {
        std::fprintf(stderr, "isles: %s\n", error.c_str());
        return 1;
    }
    int code = options_.script.empty() ? RunFrames() : RunScript();
    Finish();
    return code;
}

int GameApp::RunScript() {
    ScenarioHooks hooks;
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
    int frames = options_.frames >= 0 ? options_.frames : 600;
    for (int i = 0; i < frames && !engine_->quitRequested(); ++i) engine_->Step(options_.frameTime);
    if (engine_->scene().name == "demo") std::printf("%s\n", DescribeDemo(*engine_).c_str());
    return 0;
}

void GameApp::Finish() {
    if (!options_.dumpFile.empty()) WriteStateDump(options_.dumpFile, engine_->scene(), *prefs_);
}

}  // namespace isles
