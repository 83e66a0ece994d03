#pragma once
/// Switches the main camera's post-processing look from the "GameView" setting.
#include <array>

#include "engine/render/PostEffect.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class CameraEffects : public Behaviour {
public:
    /// The vignette (0) and stylized (1) effects on the main camera.
    std::array<Ref<PostEffect>, 2> TheEffects;

    /// Applies "GameView": 0 none, 1 vignette, 2 stylized; any other value changes nothing.
    void ManualUpdate();
};

}  // namespace isles
