/*
 * Ties a particle system's playback to the speed of the body above it, and freezes the particles
 * whenever neither the vehicle nor the trailer above counts as active.
 */
#include "vehicles/Particles.h"

#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "vehicles/Trailer.h"
#include "vehicles/VehicleManagerOld.h"

namespace isles {

void Particles::Awake() { TheParticels = gameObject().GetComponentInChildren<ParticleSystem>(true); }

void Particles::ManualUpdate() {
    ParticleSystem* ps = TheParticels.get();
    if (!ps) return;
    const VehicleManagerOld* vehicle = gameObject().GetComponentInParent<VehicleManagerOld>();
    const Trailer* trailer = gameObject().GetComponentInParent<Trailer>();
    const bool active = (vehicle && vehicle->TheP) || (trailer && static_cast<bool>(trailer->TheJoint));
    if (!active) {
        SimulationSpeed = 0;
        ps->simulationSpeed = 0;
        return;
    }
    // Speed still holds the last pass's value here, so Play and Stop react one update after the
    // threshold is crossed.
    if (Speed > MinSpeed) {
        if (!ps->isPlaying()) ps->Play();
    } else if (ps->isPlaying()) {
        ps->Stop();
    }
    const Rigidbody* body = gameObject().GetComponentInParent<Rigidbody>();
    Speed = body ? body->speed() : 0.f;
    SimulationSpeed = Speed;
    ps->simulationSpeed = SimulationSpeed;
    // At 12 m/s this gives a rate of 120 with a simulation speed of 12.
    ps->rateOverTime = Speed * 10;
}

}  // namespace isles
