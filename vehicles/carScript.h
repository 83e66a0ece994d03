#pragma once
/// A bench-test drive script: the space key starts a constant rear-wheel torque.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class WheelCollider;

class carScript : public Behaviour {
public:
    Ref<WheelCollider> wheelRR, wheelRL;
    int enginePower = 0;
    bool go = false;

    void Update() override;
};

}  // namespace isles
