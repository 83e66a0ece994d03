#pragma once
/// The helicopter simulation's own scene: hills and sea, a helipad, the simulated helicopter
/// with its cockpit displays, a flight plan over the hills and the sea, and a way back to the
/// islands. Its keys clash with the world's, so it never shares a scene with the game.
#include "engine/scene/Scene.h"

namespace isles {

class Canvas;

/// The name the scene is registered and loaded under.
inline constexpr const char* kHeliSimSceneName = "helisim";

void BuildHeliSimScene(Scene& scene);
/// The cockpit displays and the touch controls on a HUD canvas, for the helicopter in the scene.
void BuildHeliSimCockpit(Scene& scene, Canvas& hud);
/// The game HUD's button that opens the simulation (through AppControls.LoadNextScene).
void AddHeliSimEntry(Canvas& hud);

}  // namespace isles
