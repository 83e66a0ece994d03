#pragma once
/// What the player and the vehicles call on a collectible card they touch. Card is the one
/// implementation.
#include "engine/scene/Behaviour.h"

namespace isles {

class CardFace : public Behaviour {
public:
    /// The card was touched by the player or the player's vehicle; the caller then shows the
    /// card panel (CardsShowFace::ShowHolder).
    virtual void WasCollected() = 0;
};

}  // namespace isles
