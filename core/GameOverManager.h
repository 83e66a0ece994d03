#pragma once
/// Sets the animator trigger "GameOver" while the health counter is empty.
#include "core/PlayerHealth.h"
#include "engine/anim/Animator.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class GameOverManager : public Behaviour {
public:
    Ref<PlayerHealth> playerHealth;
    Ref<Animator> anim;

    void Update() override;
};

}  // namespace isles
