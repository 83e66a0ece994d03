#pragma once
/// One collectible card of a card set: the vehicle it counts for and whether it was found.
#include "engine/scene/Behaviour.h"

namespace isles {

class Card : public Behaviour {
public:
    /// The vehicle number this card counts for; its card set overwrites it.
    int WhichVehicle = 10;
    bool Collected = false;
};

}  // namespace isles
