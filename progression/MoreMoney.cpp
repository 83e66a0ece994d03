/*
 * Binds two named handlers, on waking, to the methods that show and hide the panel; without a
 * panel object both do nothing.
 */
#include "progression/MoreMoney.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Handlers.h"

namespace isles {

void MoreMoney::Awake() {
    BindHandler("OpenMoreMoney", [this](const HandlerArg&) { OpenMoreMoney(); });
    BindHandler("CloseMoreMoney", [this](const HandlerArg&) { CloseMoreMoney(); });
}

void MoreMoney::OpenMoreMoney() {
    if (MoreMoneyObj) MoreMoneyObj->SetActive(true);
}

void MoreMoney::CloseMoreMoney() {
    if (MoreMoneyObj) MoreMoneyObj->SetActive(false);
}

}  // namespace isles
