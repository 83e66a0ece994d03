#pragma once
/// Where a body put down at a point comes to stand: on the first solid surface below the point
/// (a road, the terrain, a platform a creative map placed), never inside it.
#include "engine/core/Math.h"

namespace isles {

class GameObject;

class StandingPoint {
public:
    /// How far below the point the ground is looked for (m).
    static constexpr float kReach = 60;
    /// Height above its standing point a vehicle is put down at (m): its wheels settle onto the
    /// ground instead of starting inside it.
    static constexpr float kVehicleClearance = 0.3f;

    /// The point moved down (or up, when it lies less than 1 m inside it) onto the first solid
    /// surface under it, ignoring `body` and `rider` (either may be null) and triggers; the point
    /// itself when nothing solid lies within kReach below.
    static Vector3 Below(Vector3 at, const GameObject* body, const GameObject* rider);
};

}  // namespace isles
