#pragma once
/// A timed checkpoint challenge's state the scheduler reads.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "worldmap/MapIcon.h"

namespace isles {

class Challenge : public Behaviour {
public:
    /// The entry marker where the player accepts the challenge.
    Ref<GameObject> EnterChallengeHolder;
    /// The challenge is being run.
    bool IsActiveChallenge = false;
    Ref<MapIcon> TheIcon;
};

}  // namespace isles
