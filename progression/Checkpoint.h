#pragma once
/// A trigger on a course checkpoint that reports bodies entering it. The challenge itself
/// reaches checkpoints by distance and does not depend on it.
#include <functional>

#include "engine/scene/Behaviour.h"

namespace isles {

class Checkpoint : public Behaviour {
public:
    /// Called when a body enters the trigger, if set.
    std::function<void()> CheckpointActivated;

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace isles
