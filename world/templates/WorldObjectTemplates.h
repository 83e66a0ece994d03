#pragma once
/// Templates of the world's fixed things: buildings (tagged "Building"), props (movable ones
/// carry a body and a pull point for the hook), trees and rocks, lamps, fences (tagged
/// "Fence"), ramps, piers, helipads, bombs (tagged "Bomb"), pickups ("Coin", "Boost", cards)
/// and the course markers.
#include <cstdint>

#include "engine/scene/Scene.h"
#include "world/gen/WorldLayout.h"

namespace isles {

class WorldObjectTemplates {
public:
    static GameObject* Building(Scene& scene, BuildingStyle style, Vector3 size, uint32_t colorSeed);
    static GameObject* Prop(Scene& scene, PropKind kind, bool movable);
    static GameObject* Scenery(Scene& scene, SceneryKind kind);
    static GameObject* Lamp(Scene& scene);
    /// A fence panel `length` metres long along local +x.
    static GameObject* Fence(Scene& scene, float length);
    static GameObject* Ramp(Scene& scene, float length, float width, float height);
    static GameObject* Pier(Scene& scene, float length, float width);
    static GameObject* Helipad(Scene& scene);
    static GameObject* Bomb(Scene& scene);
    static GameObject* Coin(Scene& scene);
    static GameObject* Boost(Scene& scene);
    static GameObject* Card(Scene& scene);
    /// A ring gate marking a checkpoint (`finish` chequered).
    static GameObject* CheckpointMarker(Scene& scene, bool finish);
    /// The glowing pad where a challenge is entered.
    static GameObject* EntryMarker(Scene& scene);
};

}  // namespace isles
