#pragma once
/// The account screens the sign-in flows switch between. UIManager is the one implementation.
#include "engine/scene/Behaviour.h"

namespace isles {

class UIManagerFace : public Behaviour {
public:
    virtual void LoginScreen() = 0;
    virtual void RegisterScreen() = 0;
    virtual void UserDataScreen() = 0;
    virtual void ScoreboardScreen() = 0;
};

}  // namespace isles
