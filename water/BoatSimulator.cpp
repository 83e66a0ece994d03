/*
 * Moves a rigid body with four latched keys, each adding a force or torque scaled by frame time.
 * Opposite keys held together cancel out.
 */
#include "water/BoatSimulator.h"

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"

namespace isles {
namespace {

// Remembers a key between its down and up events. The release is tested last, so a press and
// release within one frame ends as not pressed.
void Latch(bool& pressed, Key key) {
    if (Input::GetKeyDown(key)) pressed = true;
    if (Input::GetKeyUp(key)) pressed = false;
}

}  // namespace

void BoatSimulator::Awake() {
    if (!rigid) rigid = gameObject().GetComponent<Rigidbody>();
}

void BoatSimulator::Update() {
    // Keys are latched before the body check, so their state stays current even without a body.
    Latch(keyPressedW, Key::W);
    Latch(keyPressedA, Key::A);
    Latch(keyPressedS, Key::S);
    Latch(keyPressedD, Key::D);
    Rigidbody* body = rigid.get();
    if (!body) return;
    const float dt = Time::deltaTime();
    const Vector3 bow = transform().right();
    const Vector3 up = transform().up();
    if (keyPressedW) body->AddForce(bow * (500 * dt));
    if (keyPressedS) body->AddForce(bow * (-500 * dt));
    if (keyPressedD) body->AddTorque(up * (200 * dt));
    if (keyPressedA) body->AddTorque(up * (-200 * dt));
}

}  // namespace isles
