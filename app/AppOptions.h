#pragma once
/// Command-line options of the `isles` executable.
#include <optional>
#include <string>

namespace isles {

struct AppOptions {
    bool headless = false;
    float frameTime = 1.f / 60.f;  // --dt: game time per frame in headless runs and scripts
    std::string script;            // --script FILE
    std::string dumpFile;          // --dump FILE: written when the run ends
    std::string validateMap;       // --validate-map FILE: drive the map's challenge with the bot
    std::optional<uint32_t> seed;  // --seed N
    std::string dataDir;           // --data-dir DIR
    std::string scene;             // --scene NAME (or a build index)
    int frames = -1;               // --frames N: stop after N frames (headless demo default 600)
    bool touch = false;            // --touch: force the touch layout
    bool showFrameTime = false;    // --frame-time: the frame-time overlay
    bool help = false;

    /// Parses argv; on a bad option returns nothing and sets `error`.
    static std::optional<AppOptions> Parse(int argc, char** argv, std::string& error);
    static const char* Usage();
};

}  // namespace isles
