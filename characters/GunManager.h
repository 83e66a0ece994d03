#pragma once
/// A gun: its clip and magazines, and firing pooled bullets.
#include "engine/scene/Behaviour.h"

namespace isles {

class GunManager : public Behaviour {
public:
    /// Shots per clip.
    int ClipSize = 9;
    /// Shots left in the clip.
    int Bullets = 0;
    int Mag = 0;
    /// Seconds a reload takes.
    float ReloadTime = 1;

    /// Fires one bullet if the rate and the clip allow.
    void Shoot();
    void Awake() override;
};

}  // namespace isles
