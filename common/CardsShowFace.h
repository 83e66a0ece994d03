#pragma once
/// What the player and the vehicles call on the card panel after a card was collected.
/// CardsShow, on the object tagged "GameController", is the one implementation.
#include "engine/scene/Behaviour.h"

namespace isles {

class CardsShowFace : public Behaviour {
public:
    /// Opens the card panel.
    virtual void ShowHolder() = 0;
};

}  // namespace isles
