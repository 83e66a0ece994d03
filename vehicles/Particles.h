#pragma once
/// A speed-driven particle emitter (wheel dust): it plays while its vehicle is driven (or its
/// trailer hitched) and moves faster than MinSpeed, emitting and simulating faster with speed.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class ParticleSystem;

class Particles : public Behaviour {
public:
    /// The particle system among the children, found when created.
    Ref<ParticleSystem> TheParticels;
    /// Speed of the body above, from the last update (m/s).
    float Speed = 0;
    float MinSpeed = 2;
    /// The simulation speed given to the particles (0 freezes them).
    float SimulationSpeed = 1;

    /// One step, called by the wheel dust manager.
    void ManualUpdate();

    void Awake() override;
};

}  // namespace isles
