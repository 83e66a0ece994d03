#pragma once
/// Points its object 100 m ahead of the aircraft along the aircraft's nose, pitched 10 degrees
/// down (a forward-looking view).
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace isles::rotorwing {

class LookInDirectionOfTravel final : public Behaviour {
public:
    /// The aircraft.
    Ref<Transform> rootTransform;

    void LateUpdate() override;
};

}  // namespace isles::rotorwing
