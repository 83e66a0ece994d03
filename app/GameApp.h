#pragma once
/// The `isles` program: folders, log, prefs store, engine and systems, scenes, and the loop
/// (headless, scripted or windowed).
#include <memory>
#include <optional>
#include <string>

#include "app/AppOptions.h"
#include "creative/MapFile.h"

namespace isles {

class Engine;
class PrefsStore;
class FileSink;
class OnlineServices;
class Platform;

/// Reads the map of --validate-map; nothing (with the reason) when it does not load.
std::optional<MapData> LoadMapToValidate(const std::string& path, std::string& error);

class GameApp {
public:
    explicit GameApp(AppOptions options);
    ~GameApp();
    /// Runs to the end and returns the process exit code.
    int Run();

private:
    bool SetUp(std::string& error);
    int RunScript();
    int RunValidation();
    int RunFrames();
    int RunWindow();
    bool StartScene(std::string& error);
    void Finish();

    AppOptions options_;
    /// The map of --validate-map, read before the world is built.
    std::optional<MapData> validationMap_;
    std::shared_ptr<FileSink> logFile_;
    std::unique_ptr<PrefsStore> prefs_;
    std::unique_ptr<OnlineServices> online_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<Platform> platform_;
};

}  // namespace isles
