#pragma once
/// Fills the scene's motorbike input hub every frame from the keys, or from the GameManager's
/// touch state in the touch layout.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class controlHub;
class GameManagerFace;

class keyboardControls : public Behaviour {
public:
    /// Forward throttle is divided by this, so full stick stays just under the wheelie threshold.
    static constexpr float ThrottleDivisor = 1.112f;

    Ref<GameObject> ctrlHub;
    Ref<controlHub> outsideControls;
    Ref<GameManagerFace> TheMan;

    void Start() override;
    void Update() override;
};

}  // namespace isles
