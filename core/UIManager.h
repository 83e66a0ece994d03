#pragma once
/// Switches between the account screens; one instance per scene.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class UIManager : public Behaviour {
public:
    /// The first instance; later ones remove themselves.
    static inline Ref<UIManager> instance;
    Ref<GameObject> loginUI, registerUI, userDataUI, scoreboardUI;

    /// Hides all four screens.
    void ClearScreen();
    void LoginScreen();
    void RegisterScreen();
    void UserDataScreen();
    void ScoreboardScreen();

    void Awake() override;
};

}  // namespace isles
