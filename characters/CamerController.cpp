/*
 * Slides its object along world x while an arrow key is held. The bound is tested before the move,
 * so x can pass it by up to one step.
 */
#include "characters/CamerController.h"

#include "engine/core/Debug.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"

namespace isles {

void CamerController::Awake() { cameraX = transform().position().x; }

void CamerController::Update() {
    const float step = speed * Time::deltaTime();
    const float x = transform().position().x;
    if (Input::GetKey(Key::Right) && x < clampRight) transform().Translate({step, 0, 0}, Space::World);
    if (Input::GetKey(Key::Left) && x > clampLeft) transform().Translate({-step, 0, 0}, Space::World);
    if (Input::GetKeyDown(Key::Space)) Debug::Logf("{}", cameraX);
}

}  // namespace isles
