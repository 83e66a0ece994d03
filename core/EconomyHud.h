#pragma once
/// Builds the economy's widgets on the HUD and wires them to the GameController's shop,
/// showroom, card panel, coin panel and sponsor reel: the coin total, the buy prompt, the
/// "not enough coins" and "more coins" panels, the showroom's controls and customise bar, the
/// card panel with its 3D card stage and the unlock panel, the reel's full-screen player and the
/// completion panel's double-reward button.
namespace isles {

class GameManager;
class GameObject;
class Scene;
class Transform;

class EconomyHud {
public:
    /// Builds into the HUD canvas `hudRoot` of the GameController `host`.
    static void Build(Scene& scene, GameObject& host, GameManager& manager, Transform& hudRoot);
};

}  // namespace isles
