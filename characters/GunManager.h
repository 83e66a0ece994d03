#pragma once
/// A gun's ammunition state the ammo read-out shows.
#include "engine/scene/Behaviour.h"

namespace isles {

class GunManager : public Behaviour {
public:
    int Bullets = 0;
    int Mag = 0;
    /// Seconds a reload takes.
    float ReloadTime = 1;
};

}  // namespace isles
