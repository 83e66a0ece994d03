/*
 * Parses the command line and runs the game; rejected options print the reason and usage and
 * return 2.
 */
#include <cstdio>

#include "app/AppOptions.h"
#include "app/GameApp.h"

int main(int argc, char** argv) {
    std::string error;
    auto options = isles::AppOptions::Parse(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "isles: %s\n%s", error.c_str(), isles::AppOptions::Usage());
        return 2;
    }
    isles::GameApp app(std::move(*options));
    return app.Run();
}
