#include "water/BoatParticles.h"

#include "engine/core/Time.h"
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
    particles->gameObject().SetActive(Speed > MinSpeed);
    const Floater* boat = TheBoat.get();
    const Rigidbody* body = boat ? boat->Rbdy.get() : nullptr;
    Speed = body ? body->speed() : 0;
    // The particle system runs one frame time per frame; the rest of the boat's speed factor
    // is simulated here.
    if (particles->gameObject().activeInHierarchy() && Speed > 1)
        particles->Simulate(Time::deltaTime() * (Speed - 1));
}

void BoatParticles::DeclareFields(FieldRegistry& f) {
    f.Field("Speed", Speed);
    f.Field("MinSpeed", MinSpeed);
}

}  // namespace isles
