#pragma once
/// A boat's wake: its particle object shows while the boat went faster than MinSpeed in the
/// previous frame, and the particles run at the boat's speed. Sits on an object of its own,
/// not on the particle object it switches.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class ParticleSystem;
class Floater;

class BoatParticles : public Behaviour {
public:
    Ref<ParticleSystem> TheParticels;
    /// The boat's speed in the previous frame (m/s).
    float Speed = 0;
    Ref<Floater> TheBoat;
    float MinSpeed = 5;

    void Awake() override;
    void Update() override;
    void DeclareFields(FieldRegistry& f) override;
};

}  // namespace isles
