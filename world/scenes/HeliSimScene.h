#pragma once
/// The helicopter simulation's own scene: hills and sea, a helipad, the simulated helicopter
/// with its cockpit displays, a flight plan over the hills and the sea, and a way back to the
/// islands. Its keys clash with the world's, so it never shares a scene with the game.
#include "engine/scene/Scene.h"

namespace isles {

class AppControls;
class Canvas;

/// The name the scene is registered and loaded under.
inline constexpr const char* kHeliSimSceneName = "helisim";

void BuildHeliSimScene(Scene& scene);
/// The cockpit displays and the touch controls on a HUD canvas, for the helicopter in the scene.
void BuildHeliSimCockpit(Scene& scene, Canvas& hud);
/// Lets the game's HUD open the simulation through `app`.
void AddHeliSimEntry(AppControls& app, Canvas& hud);

}  // namespace isles
