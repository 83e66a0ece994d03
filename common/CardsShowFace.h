#pragma once
/// What the player and the vehicles call on the card panel after a card was collected.
/// CardsShow, on the object tagged "GameController", is the one implementation.
#include <array>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class CardsShowFace : public Behaviour {
public:
    /// The three cards on the panel's stage; a yaw of 0 is face-up.
    std::array<Ref<GameObject>, 3> BlockCards;

    /// Opens the card panel.
    virtual void ShowHolder() = 0;
    /// Opens the panel that says a vehicle was unlocked.
    virtual void ShowUnlock() = 0;
};

}  // namespace isles
