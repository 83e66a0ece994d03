#pragma once
/// Plays its particle bursts each time the companion takes the player's hand.
#include <vector>

#include "characters/Player.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class Love : public Behaviour {
public:
    std::vector<Ref<ParticleSystem>> TheParts;
    Ref<Player> TheP;
    bool WasHeld = false;

    void Update() override {
        if (!TheP) return;
        if (!TheP->HandHold) {
            WasHeld = false;
            return;
        }
        if (WasHeld) return;
        WasHeld = true;
        for (auto& p : TheParts)
            if (p) p->Play();
    }
};

}  // namespace isles
