#pragma once
/// The frame-rate target of the game scenes and the demo scene's drag-to-look camera.
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class AppControls : public Behaviour {
public:
    /// Per-frame rules (touch ramps, music cues, boost) are tuned for this rate.
    static constexpr int kTargetFrameRate = 60;

    std::string sceneName;
    bool cameraControl = false;
    Ref<Transform> camera;
    Vector3 lastPosition{};

    /// Loads the scene named sceneName.
    void LoadNextScene();

    void Awake() override;
    void Update() override;

private:
    bool dragging_ = false;
};

}  // namespace isles
