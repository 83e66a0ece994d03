#pragma once
/// Builds the game HUD: every widget GameManager and Settings refer to, as real UI widgets on
/// one canvas, with the references wired and the buttons bound to their handlers by name.
#include <array>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace isles {

class GameManager;
class Settings;
class Scene;
class GameObject;
class MapDisc;
class MapTapSurface;

/// Widgets the world builder may fill in after the HUD is built.
class Joystick;

struct HudWidgets {
    Canvas* canvas = nullptr;
    /// Shows the minimap camera's texture (set its texture).
    MapDisc* miniMap = nullptr;
    /// Takes the taps and the wheel on the open full map (set its map camera).
    MapTapSurface* fullMap = nullptr;
    /// The 3D pointer's distance label.
    Text* pointerDistance = nullptr;
    /// The touch layout's look stick, for the camera rig.
    Joystick* lookStick = nullptr;
    /// The tint shown while the player's car is under water.
    GameObject* waterEffects = nullptr;
    /// The split against the ghost, under the run clock.
    Text* ghostSplit = nullptr;
    /// The settings panel's ghost buttons: off, on.
    std::array<Button*, 2> ghostButtons{};
};

class HudBuilder {
public:
    /// Builds the HUD canvas as a child of `host` (the GameController object) and wires it.
    static HudWidgets Build(Scene& scene, GameObject& host, GameManager& manager, Settings& settings);
};

}  // namespace isles
