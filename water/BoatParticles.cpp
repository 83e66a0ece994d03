/*
 * Switches a boat's wake particles on and off by speed and matches their simulation rate to it,
 * finding the particles below and the floater above when unset.
 */
#include "water/BoatParticles.h"

#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Fields.h"
#include "water/Floater.h"

namespace isles {

void BoatParticles::Awake() {
    if (!TheParticels) TheParticels = gameObject().GetComponentInChildren<ParticleSystem>(true);
    if (!TheBoat) TheBoat = gameObject().GetComponentInParent<Floater>();
}

void BoatParticles::Update() {
    ParticleSystem* particles = TheParticels.get();
    if (!particles) return;
    // Tested before Speed is refreshed below. Without a floater or body Speed becomes 0, which
    // hides the wake one update later if MinSpeed is 0 or more.
    particles->gameObject().SetActive(Speed > MinSpeed);
    const Floater* boat = TheBoat.get();
    const Rigidbody* body = boat ? boat->Rbdy.get() : nullptr;
    Speed = body ? body->speed() : 0;
    particles->simulationSpeed = Speed;
}

void BoatParticles::DeclareFields(FieldRegistry& f) {
    f.Field("Speed", Speed);
    f.Field("MinSpeed", MinSpeed);
}

}  // namespace isles
