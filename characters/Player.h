#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
namespace isles {
class Player : public Behaviour {
public:
    bool InVehicle = false;
    Ref<GameObject> TheVehicle, TempVeh, ShopCar;
    float H = 0, V = 0;
    float Health = 100;
    bool IsDead = false, IsRagdoll = false, WasRagdolled = false;
    Ref<GameObject> TheModel, TheCompanion;
    bool HandHold = false;
};
}  // namespace isles
