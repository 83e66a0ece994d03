#pragma once
/// Switches between the account screens; one instance per scene.
#include "engine/scene/Ref.h"
#include "online/UIManagerFace.h"

namespace isles {

class UIManager : public UIManagerFace {
public:
    /// The first instance; later ones remove themselves.
    static inline Ref<UIManager> instance;
    Ref<GameObject> loginUI, registerUI, userDataUI, scoreboardUI;

    /// Hides all four screens.
    void ClearScreen();
    void LoginScreen() override;
    void RegisterScreen() override;
    void UserDataScreen() override;
    void ScoreboardScreen() override;

    void Awake() override;
};

}  // namespace isles
