#pragma once
/// What challenges, card sets and the hub read of the creative manager while a saved map runs:
/// the map's name and number in the list, and the card set of adventure maps.
/// CreativeManager is the one implementation.
#include <string>

#include "online/CreativeOnlineFace.h"
#include "engine/scene/Ref.h"

namespace isles {

class CardManager;
class Challenge;

class CreativeManagerFace : public CreativeOnlineFace {
public:
    /// The running map's number in the online list; 0 for none.
    int ActiveMapId = 0;
    /// The card set of adventure maps.
    Ref<CardManager> AdventureCards;
    /// The challenge creative maps run as; the adventure set is off while it is.
    Ref<Challenge> CreativeChallenge;
};

}  // namespace isles
