#pragma once
/// What the vehicles read of the grappling hook: which objects it is pulling this frame.
/// GrapplingHook is the one implementation; it sits on the object tagged "GrappleHook".
#include "engine/scene/Behaviour.h"

namespace isles {

class Scene;

class GrapplingHookFace : public Behaviour {
public:
    /// The hook is set and pulls this object: the vehicle it draws on, or the prop it holds.
    virtual bool IsPulling(const GameObject& object) const = 0;

    /// The hook of a scene (on the object tagged "GrappleHook"), or null.
    static GrapplingHookFace* Find(const Scene& scene);
};

}  // namespace isles
