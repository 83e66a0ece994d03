#pragma once
/// Puts the game core on a game scene: the GameController object's components and HUD, the
/// Optimizer with the schedulers, music, transition and the effects on the main camera.
#include "core/HudBuilder.h"

namespace isles {

class AppControls;
class Camera;
class CameraEffects;
class EnvEffects;
class EnvOptimisation;
class GameManager;
class GameObject;
class IslandManager;
class MusicManager;
class Optimisation;
class RewardedAdsPlacement;
class Scene;
class Settings;
class Transition;
class UIManager;
class VehicleShop;

/// What SetUpGameCore made; the world builder fills the scheduler's lists and the scene values.
struct GameCoreParts {
    GameObject* gameController = nullptr;
    GameManager* manager = nullptr;
    Settings* settings = nullptr;
    VehicleShop* shop = nullptr;
    RewardedAdsPlacement* ad = nullptr;
    Transition* transition = nullptr;
    UIManager* accounts = nullptr;
    MusicManager* music = nullptr;
    AppControls* app = nullptr;
    EnvEffects* envEffects = nullptr;
    CameraEffects* cameraEffects = nullptr;
    GameObject* optimizer = nullptr;
    Optimisation* optimisation = nullptr;
    EnvOptimisation* envOptimisation = nullptr;
    IslandManager* islands = nullptr;
    HudWidgets hud;
};

/// Builds the game core into a scene being built. Call it from the game scene's builder after
/// the player object (tagged "Player") exists; Awake runs when the builder returns, so the
/// caller may go on setting fields (Optimisation::Vehicles, GameManager::Water ...). A null
/// camera leaves the post effects off.
GameCoreParts SetUpGameCore(Scene& scene, Camera* mainCamera);

/// Builds the loading screen into a scene (build index 0): it loads build index 1 after 3 s.
void BuildLoadScreen(Scene& scene);

}  // namespace isles
