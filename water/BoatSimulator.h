#pragma once
/// A keyboard-driven test boat for the demo scene: W/S push along the bow (the right axis),
/// A/D turn it.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class Rigidbody;

class BoatSimulator : public Behaviour {
public:
    Ref<Rigidbody> rigid;
    bool keyPressedW = false, keyPressedA = false, keyPressedS = false, keyPressedD = false;

    void Awake() override;
    void Update() override;
};

}  // namespace isles
