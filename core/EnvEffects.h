#pragma once
/// Shows the under-water overlay while the player drives a pack car below the sea level.
#include "characters/Player.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class EnvEffects : public Behaviour {
public:
    Ref<GameObject> WaterEffects;
    Ref<Player> TheP;

    void Awake() override;
    void Update() override;
};

}  // namespace isles
