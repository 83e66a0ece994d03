#pragma once
/// A small island scene in the game's art style, for the render benchmark and the README shots.
#include "engine/scene/Scene.h"

namespace isles::bench {

struct DemoOptions {
    int props = 300;          // trees, rocks and coins spread over the land
    bool houses = true;
};

/// Builds terrain, sea, sun, props and a main camera; returns the camera object.
GameObject* BuildDemoScene(Scene& scene, const DemoOptions& options);

}  // namespace isles::bench
