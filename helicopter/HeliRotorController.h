#pragma once
/// Spins a rotor mesh about one of its local axes at RotarSpeed degrees per second.
#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"

namespace isles {

class HeliRotorController : public Behaviour {
public:
    enum class Axis { X = 0, Y = 1, Z = 2 };
    static constexpr float MaxRotarSpeed = 3000;

    /// Spin direction about Y (1 or -1).
    float Dir = 1;
    Axis RotateAxis = Axis::Y;
    /// The current spin angle (degrees).
    float rotateDegree = 0;

    float RotarSpeed() const { return _rotarSpeed; }
    /// Sets the spin speed, kept within 0..3000 degrees per second.
    void SetRotarSpeed(float degreesPerSecond);

    void Awake() override;
    void Update() override;
    void DeclareFields(FieldRegistry& f) override;

private:
    float _rotarSpeed = 0;
    Vector3 startEuler_;
};

}  // namespace isles
