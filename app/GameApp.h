#pragma once
/// The `isles` program: folders, log, prefs store, engine and systems, scenes, and the loop
/// (headless, scripted or windowed).
#include <memory>
#include <string>

#include "app/AppOptions.h"

namespace isles {

class Engine;
class PrefsStore;
class FileSink;
class OnlineServices;
class Platform;

class GameApp {
public:
    explicit GameApp(AppOptions options);
    ~GameApp();
    /// Runs to the end and returns the process exit code.
    int Run();

private:
    bool SetUp(std::string& error);
    int RunScript();
    int RunFrames();
    int RunWindow();
    bool StartScene(std::string& error);
    void Finish();

    AppOptions options_;
    std::shared_ptr<FileSink> logFile_;
    std::unique_ptr<PrefsStore> prefs_;
    std::unique_ptr<OnlineServices> online_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<Platform> platform_;
};

}  // namespace isles
