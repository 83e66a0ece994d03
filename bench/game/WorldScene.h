#pragma once
// Builds the generated world into a scene and gives an engine the game's systems (kept apart
// from the game-core headers).
#include <memory>

namespace isles {
class Engine;
class RenderSystem;
class Scene;
/// The default world at a size factor, without the navmesh.
void BuildBenchWorld(Scene& scene, int sizeFactor);
/// The systems of a headless run of the game, in its order, drawing through `renderer`; audio
/// mixes into the null backend at the frame's pace.
void AddGameSystems(Engine& engine, std::unique_ptr<RenderSystem> renderer);
}  // namespace isles
