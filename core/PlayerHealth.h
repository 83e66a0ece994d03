#pragma once
/// A whole-number health counter, read by the game-over screen.
#include "engine/scene/Behaviour.h"

namespace isles {

class PlayerHealth : public Behaviour {
public:
    int startingHealth = 100;
    int currentHealth = 100;
};

}  // namespace isles
