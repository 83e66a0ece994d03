/*
 * Awake sets the frame-rate target and registers the scene-loading handler. After that, Update
 * only turns the camera with the mouse, and only when cameraControl is set.
 */
#include "core/AppControls.h"

#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "engine/scene/Application.h"
#include "engine/scene/Engine.h"
#include "engine/ui/UiSystem.h"

namespace isles {

void AppControls::Awake() {
    Application::SetTargetFrameRate(kTargetFrameRate);
    // A button that names a scene opens that one; the others open sceneName.
    BindHandler("LoadNextScene", [this](const HandlerArg& arg) {
        if (arg.empty()) LoadNextScene();
        else SceneManager::LoadScene(arg.text());
    });
}

void AppControls::LoadNextScene() { SceneManager::LoadScene(sceneName); }

void AppControls::Update() {
    if (!cameraControl) return;
    const Vector2 mouse = Input::mousePosition();
    // Only the press is tested against the UI, so a drag begun outside it continues across it
    // until release.
    if (Input::GetMouseButtonDown(0) && !UiSystem::PointerOverUI(mouse)) {
        dragging_ = true;
        // Without this the first delta would span the gap from the last drag's end.
        lastPosition = {mouse.x, mouse.y, 0};
    }
    if (Input::GetMouseButtonUp(0)) dragging_ = false;
    if (!dragging_ || !camera) return;
    const Vector3 now{mouse.x, mouse.y, 0};
    const Vector3 delta = now - lastPosition;
    // Rotating around the camera's own position turns it in place. Dividing by the screen size
    // makes a drag over the same fraction of the screen turn it equally at any resolution.
    camera->RotateAround(camera->position(), transform().up(), -delta.x / Screen::width());
    camera->RotateAround(camera->position(), camera->right(), delta.y / Screen::height());
    lastPosition = now;
}

}  // namespace isles
