#pragma once
/// Simulates slow frames: blocks the main thread each frame (for testing frame-rate handling).
#include "engine/scene/Behaviour.h"

namespace isles {

class Sleeper : public Behaviour {
public:
    int _sleepMs = 0;
    /// Sleep a random share (0..1) of _sleepMs instead of all of it.
    bool _jitter = false;

    void Update() override;
};

}  // namespace isles
