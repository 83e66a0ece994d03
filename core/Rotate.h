#pragma once
/// A spinner: turns its object about its local axes; GameManager drives it.
#include "common/ManualUpdatable.h"
#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"

namespace isles {

class Rotate final : public ManualUpdatable {
public:
    /// Axis weights of the turn.
    Vector3 Dir{0, 1, 0};
    /// Degrees per second.
    float Speed = 90;

    /// Turns by Dir x Speed x frame time.
    void ManualUpdate() override;
    /// Registers with the GameManager on the "GameController" object.
    void Awake() override;
    void DeclareFields(FieldRegistry& f) override;
};

}  // namespace isles
