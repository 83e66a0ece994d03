#pragma once
/// Raises the "GameOver" trigger on its animated object while the health counter is empty.
#include "core/PlayerHealth.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class GameOverManager : public Behaviour {
public:
    Ref<PlayerHealth> playerHealth;
    /// The animated object; it receives the trigger as the named message "GameOver".
    Ref<GameObject> anim;

    void Update() override;
};

}  // namespace isles
