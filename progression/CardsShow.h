#pragma once
/// The card panel on the GameController object: the cards of a set turning face-up as they are
/// found, and the unlock panel once a set is complete.
#include "common/CardsShowFace.h"

namespace isles {

class CardsShow : public CardsShowFace {
public:
    void ShowHolder() override;
};

}  // namespace isles
