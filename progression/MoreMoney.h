#pragma once
/// The panel that offers more coins; it holds the coin-video button.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class MoreMoney : public Behaviour {
public:
    Ref<GameObject> MoreMoneyObj;

    void OpenMoreMoney();
    void CloseMoreMoney();

    void Awake() override;
};

}  // namespace isles
