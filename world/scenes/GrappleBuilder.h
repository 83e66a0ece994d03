#pragma once
/// Puts the grappling hook into the game scene: the hook object (tagged "GrappleHook", at the
/// origin with identity pose) with its anchor marker, aiming ray and the chain and rope
/// visuals; the tappable world (ground, town, sites, props) and the full map's tap surface;
/// and two movable props beside the start to pull, a light and a heavy one.
#include "world/gen/WorldLayout.h"

namespace isles {

class GameObject;
class GrapplingHook;
class MapTapSurface;
class Player;
class Scene;

class GrappleBuilder {
public:
    /// Masses of the two props beside the start (kg).
    static constexpr float kLightPropMass = 500, kHeavyPropMass = 3000;

    /// The hook object (the one tagged "GrappleHook", made when missing) with its anchor marker,
    /// aiming ray, chain and ropes, set up for the player.
    static GrapplingHook* Hook(Scene& scene, Player& player);
    /// Makes a prop with a body and a "PullPoint" child a hook target the hook pulls.
    static void MovableProp(GameObject& prop);
    /// Call once the player, its camera rig and the hub exist.
    static void Build(Scene& scene, const WorldLayout& layout, Player& player, MapTapSurface* mapSurface);
};

}  // namespace isles
