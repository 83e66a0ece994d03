#pragma once
#include <vector>
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "worldmap/MapIcon.h"
namespace isles {
class Rigidbody;
class VehicleManagerOld : public Behaviour {
public:
    float Health = 100;
    float MaxHealth = 100;
    Ref<GameObject> TheTrailer;
    std::vector<Ref<Rigidbody>> CollBody;
    Ref<MapIcon> TheIcon;
};
}  // namespace isles
