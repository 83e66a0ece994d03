/*
 * Shows one account screen at a time. The four screen methods first hide everything through
 * ClearScreen() and then show their own panel, and Awake() binds them to handler names that
 * buttons refer to.
 */
#include "core/UIManager.h"

#include "engine/core/Debug.h"
#include "engine/scene/Handlers.h"
#include "engine/scene/Scene.h"

namespace isles {
namespace {
// Tolerates an unset panel, so a scene may leave some of the four out.
void Show(const Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}
}  // namespace

void UIManager::Awake() {
    // A second instance removes its whole object and returns before binding, so the handlers stay
    // with the first.
    if (instance && instance.get() != this) {
        Debug::Log("Instance already exists, destroying object!");
        gameObject().scene().Destroy(&gameObject());
        return;
    }
    instance = this;
    BindHandler("LoginScreen", [this](const HandlerArg&) { LoginScreen(); });
    BindHandler("RegisterScreen", [this](const HandlerArg&) { RegisterScreen(); });
    BindHandler("UserDataScreen", [this](const HandlerArg&) { UserDataScreen(); });
    BindHandler("ScoreboardScreen", [this](const HandlerArg&) { ScoreboardScreen(); });
}

void UIManager::ClearScreen() {
    Show(loginUI, false);
    Show(registerUI, false);
    Show(userDataUI, false);
    Show(scoreboardUI, false);
}

void UIManager::LoginScreen() {
    ClearScreen();
    Show(loginUI, true);
}
void UIManager::RegisterScreen() {
    ClearScreen();
    Show(registerUI, true);
}
void UIManager::UserDataScreen() {
    ClearScreen();
    Show(userDataUI, true);
}
void UIManager::ScoreboardScreen() {
    ClearScreen();
    Show(scoreboardUI, true);
}

}  // namespace isles
