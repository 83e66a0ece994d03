#pragma once
/// A detached door that follows its hinge point on the vehicle and disappears with it.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class DoorPhysics : public Behaviour {
public:
    /// The vehicle object.
    Ref<GameObject> TheParent;
    /// The hinge marker on the vehicle.
    Ref<Transform> DoorPos;

    void Awake() override;
    void Update() override;
};

}  // namespace isles
