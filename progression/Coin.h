#pragma once
/// A coin pickup; it registers with GameManager, which drives it while its group is shown.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class Coin : public Behaviour {
public:
    /// The coin group object this coin belongs to, if any.
    Ref<GameObject> CoinHolder;
};

}  // namespace isles
