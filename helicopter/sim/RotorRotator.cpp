/*
 * Turns both rotor models at a speed that follows the engine's with a lag. Update eases
 * actualRotorSpeed toward the engine controller's value, then scales it by each rotor's full speed
 * and the frame time to get the angle for the frame. Without an engine controller the target is 0,
 * so the rotors run down.
 */
#include "helicopter/sim/RotorRotator.h"

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "helicopter/sim/EngineController.h"

namespace isles::rotorwing {
namespace {

Vector3 AxisVector(HelicopterSetup::axes a) {
    switch (a) {
        case HelicopterSetup::axes::X: return Vector3::right();
        case HelicopterSetup::axes::Y: return Vector3::up();
        case HelicopterSetup::axes::Z: return Vector3::forward();
    }
    // Reached only by a value outside the enumeration.
    return Vector3::up();
}

}  // namespace

void RotorRotator::Start() {
    if (!engineController) engineController = gameObject().GetComponentInParent<EngineController>();
}

void RotorRotator::Update() {
    const float dt = Time::deltaTime();
    calculatedRotorSpeed = engineController ? engineController->actualEngineSpeed : 0.f;
    const float damping = calculatedRotorSpeed > actualRotorSpeed ? rotorSpeedIncreadingDamping : rotorSpeedDecreasingDamping;
    // Closes a fraction of the gap each frame: from 50 toward 100, with damping 0.5 and a 0.02 s
    // frame, the speed becomes 50.5.
    actualRotorSpeed = Mathf::Lerp(actualRotorSpeed, calculatedRotorSpeed, dt * damping);
    // The speed is a percentage, so 50 turns the rotor at half its full speed.
    if (mainRotor)
        mainRotor->Rotate(AxisVector(mainRotorRotationAxis), actualRotorSpeed / 100 * hundredPercentMainRotorSpeed * dt,
                          Space::Self);
    if (tailRotor)
        tailRotor->Rotate(AxisVector(tailRotorRotationAxis), actualRotorSpeed / 100 * hundredPercentTailRotorSpeed * dt,
                          Space::Self);
}

void RotorRotator::DeclareFields(FieldRegistry& f) { f.Field("actualRotorSpeed", actualRotorSpeed); }

}  // namespace isles::rotorwing
