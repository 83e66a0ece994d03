/*
 * Moves and turns its own transform from keyboard and mouse input, once per Update.
 */
#include "world/scenes/DebugFlyCamera.h"

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/scene/Transform.h"

namespace isles {

void DebugFlyCamera::Update() {
    // The starting view is read on the first Update, so a rotation set before then is kept. Angles
    // above 180 become negative (350 turns into -10), as the clamp below expects.
    if (!started_) {
        Vector3 e = transform().eulerAngles();
        pitch_ = e.x > 180 ? e.x - 360 : e.x;
        yaw_ = e.y;
        started_ = true;
    }
    if (Input::GetMouseButton(1)) {
        Vector2 d = Input::state().mouseDelta();
        yaw_ += d.x * TurnRate;
        pitch_ = Mathf::Clamp(pitch_ - d.y * TurnRate, -89.f, 89.f);
        transform().SetRotation(Quaternion::Euler(pitch_, yaw_, 0));
    }
    Vector3 move;
    if (Input::GetKey(Key::W) || Input::GetKey(Key::Up)) move.z += 1;
    if (Input::GetKey(Key::S) || Input::GetKey(Key::Down)) move.z -= 1;
    if (Input::GetKey(Key::D) || Input::GetKey(Key::Right)) move.x += 1;
    if (Input::GetKey(Key::A) || Input::GetKey(Key::Left)) move.x -= 1;
    if (Input::GetKey(Key::E)) move.y += 1;
    if (Input::GetKey(Key::Q)) move.y -= 1;
    float speed = Input::GetKey(Key::LeftShift) ? FastSpeed : Speed;
    // Climbing uses the world's up axis however the view is tilted. Unscaled time keeps the camera
    // moving when game time is slowed or stopped.
    Vector3 world = transform().TransformDirection({move.x, 0, move.z}) + Vector3{0, move.y, 0};
    transform().SetPosition(transform().position() + world * (speed * Time::unscaledDeltaTime()));
}

}  // namespace isles
