#pragma once
/// One collectible card of a card set: the vehicle it counts for and whether it was found.
#include "common/CardFace.h"

namespace isles {

class Card : public CardFace {
public:
    /// The vehicle number this card counts for; its card set overwrites it.
    int WhichVehicle = 10;
    bool Collected = false;

    /// Counts the card once for its vehicle, hides it and puts its set on the card panel.
    void WasCollected() override;
    void DeclareFields(FieldRegistry& f) override;
};

}  // namespace isles
