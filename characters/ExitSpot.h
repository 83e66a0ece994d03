#pragma once
/// Where a character steps out of a vehicle: beside its door when that is free, else the other
/// side, behind, in front or on the roof, always standing on what lies below rather than inside it.
#include "engine/core/Math.h"

namespace isles {

class GameObject;
class CapsuleCollider;

/// The character's size for the free-space check, in metres.
struct ExitBody {
    /// Capsule radius (m).
    float radius = 0.35f;
    /// Capsule height, feet to head (m).
    float height = 1.8f;
    /// From the root's position down to the feet (m).
    float footDepth = 1;
};

class ExitSpot {
public:
    /// The body of a character root with this capsule (defaults when there is none).
    static ExitBody BodyOf(const CapsuleCollider* capsule);
    /// The root position for `character` leaving `vehicle` by the door at `door` (world space).
    /// The spot never overlaps a solid collider, the vehicle's own included; with no ground in
    /// reach (flying, afloat) the character is left at the door's height to fall or swim.
    static Vector3 Find(const GameObject& vehicle, const GameObject& character, Vector3 door, const ExitBody& body);
};

}  // namespace isles
