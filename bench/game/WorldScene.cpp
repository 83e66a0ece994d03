/*
 * Prepares a headless game run in two steps: one function gives an engine its systems, the other
 * fills a scene with the generated world. GameBench adds the systems first, so they are in place
 * before the world's objects are created.
 */
#include "WorldScene.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Engine.h"
#include "engine/ui/UiSystem.h"
#include "world/scenes/WorldScenes.h"

namespace isles {

void BuildBenchWorld(Scene& scene, int sizeFactor) {
    WorldOptions options;
    options.sizeFactor = sizeFactor;
    options.buildNavMesh = false;
    BuildGameScene(scene, options);
}

void AddGameSystems(Engine& engine, std::unique_ptr<RenderSystem> renderer) {
    engine.AddSystem(std::make_unique<PhysicsWorld>());
    engine.AddSystem(std::make_unique<NavigationSystem>());
    engine.AddSystem(std::make_unique<AnimationSystem>());
    AudioSystem::Options audio;
    audio.backend = AudioBackend::Null;
    audio.nullFollowsFrameTime = true;
    engine.AddSystem(std::make_unique<AudioSystem>(audio));
    // The renderer is move-only, so its ownership passes on here.
    engine.AddSystem(std::move(renderer));
    engine.AddSystem(std::make_unique<UiSystem>());
}

}  // namespace isles
