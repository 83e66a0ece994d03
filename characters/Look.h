#pragma once
/// An NPC's aim pivot: turns its object to face Target every frame (the NPC points it at what it
/// shoots, or at a rest marker).
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class Look : public Behaviour {
public:
    /// What the pivot faces; none leaves it as it is.
    Ref<Transform> Target;

    void Update() override;
};

}  // namespace isles
