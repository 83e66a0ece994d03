/*
 * Turns the command line into an AppOptions value in one pass from left to right, so a repeated
 * option keeps its last value. Plain flags set a field directly, while the others consume the next
 * argument as their value. The first bad option ends the parse with no result and a message in
 * `error`. Asking to validate a map also switches headless on, which later choices of seed, audio
 * and display rely on.
 */
#include "app/AppOptions.h"

#include <string_view>

#include "engine/core/Format.h"

namespace isles {

const char* AppOptions::Usage() {
    return "usage: isles [--headless] [--script FILE] [--dump FILE] [--seed N] [--data-dir DIR]\n"
           "             [--scene NAME] [--dt SECONDS] [--frames N] [--touch] [--frame-time]\n"
           "             [--validate-map FILE]\n"
           "  --headless     run without window or audio; each frame advances game time by --dt (1/60 s)\n"
           "  --script FILE  drive the game with a scenario script; exit 0 when it ran to its end,\n"
           "                 1 when an expectation or step failed, 2 when the script does not parse\n"
           "  --validate-map FILE  (headless) drive a creative challenge map with the bot; print the\n"
           "                 time and stars; exit 0 finished, 1 not finished (naming the checkpoint),\n"
           "                 2 the file does not load\n"
           "  --dump FILE    write the state (prefs, objects, fields) as JSON when the run ends\n"
           "  --seed N       seed the random source so runs repeat\n"
           "  --data-dir DIR keep saves, maps, screenshots and logs in DIR\n"
           "  --scene NAME   start in another scene (name or build index)\n"
           "  --frames N     stop after N frames\n"
           "  --touch        use the touch layout\n"
           "  --frame-time   show the frame-time overlay\n";
}

std::optional<AppOptions> AppOptions::Parse(int argc, char** argv, std::string& error) {
    AppOptions o;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // Moves i past the value it takes, so the loop does not read it again as an option. The
        // value is not inspected: `--script --touch` makes "--touch" the file name.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--headless") o.headless = true;
        else if (arg == "--touch") o.touch = true;
        else if (arg == "--frame-time") o.showFrameTime = true;
        else if (arg == "--help" || arg == "-h") o.help = true;
        else if (arg == "--script") { if (!value(o.script)) return std::nullopt; }
        else if (arg == "--dump") { if (!value(o.dumpFile)) return std::nullopt; }
        else if (arg == "--validate-map") { if (!value(o.validateMap)) return std::nullopt; o.headless = true; }
        else if (arg == "--data-dir") { if (!value(o.dataDir)) return std::nullopt; }
        else if (arg == "--scene") { if (!value(o.scene)) return std::nullopt; }
        else if (arg == "--seed") {
            int seed;
            // The tests run left to right, so seed is compared only once ParseInt has succeeded. A
            // missing value also ends here, and this message replaces the one set by value().
            if (!value(v) || !Format::ParseInt(v, seed) || seed < 0) {
                error = "--seed needs a non-negative integer";
                return std::nullopt;
            }
            o.seed = static_cast<uint32_t>(seed);
        } else if (arg == "--dt") {
            float dt;
            // Written as !(dt > 0) rather than dt <= 0 so that a NaN, which fails every ordered
            // comparison, is refused too.
            if (!value(v) || !Format::ParseFloat(v, dt) || !(dt > 0) || dt > 1) {
                error = "--dt needs seconds per frame, above 0 and at most 1";
                return std::nullopt;
            }
            o.frameTime = dt;
        } else if (arg == "--frames") {
            // Parses straight into the result, which is dropped as a whole on failure. Zero is
            // accepted and is distinct from the default of -1, which means that no count was
            // given.
            if (!value(v) || !Format::ParseInt(v, o.frames) || o.frames < 0) {
                error = "--frames needs a non-negative integer";
                return std::nullopt;
            }
        } else {
            error = "unknown option " + std::string(arg);
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace isles
