#pragma once
// Builds the generated world into a scene (kept apart from the game-core headers).
namespace isles {
class Scene;
/// The default world at a size factor, without the navmesh.
void BuildBenchWorld(Scene& scene, int sizeFactor);
}  // namespace isles
