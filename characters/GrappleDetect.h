#pragma once
/// Marks an object the grappling hook can be fired at (a tap on one of its colliders), and
/// on the map tap surface turns taps on the open full map into the map marker. On a vehicle it
/// also scales and signs the vehicle's anchor pull; on a movable prop the hook pulls the prop.
#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class GrapplingHook;

class GrappleDetect : public Behaviour {
public:
    /// The hook (on the object tagged "GrappleHook"; found when unset).
    Ref<GrapplingHook> TheHook;
    /// This object is a movable prop: the hook pulls it instead of anchoring.
    bool IsObject = false;
    /// Where the rope attaches on a prop (this object when unset).
    Ref<GameObject> PullPoint;
    /// On a vehicle: scales its anchor pull; 1 pushes it away from the anchor, negative draws it in.
    float GrappleForceMultiplier = 1;

    /// A tap at screen pixels (origin bottom-left) on this object: with the full map open it
    /// moves the map marker by the map's tap rule; otherwise it fires the hook unless this is
    /// the player's own vehicle or a hook is already set.
    void Tap(Vector2 screen);
    /// The rope's point on this object, in world space.
    Vector3 PullPosition() const;

    void DeclareFields(FieldRegistry& f) override;
};

}  // namespace isles
