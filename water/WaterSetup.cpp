/*
 * Assembles the components of floating objects and water volumes. The three floater builders share
 * AddFloater, which copies the scene values and looks up the Rigidbody, so that body should be on
 * the object beforehand. Boats and seaplanes also get a wake through AddWake; swimmers do not.
 */
#include "water/WaterSetup.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "water/BoatParticles.h"
#include "water/Floater.h"
#include "water/Water.h"

namespace isles {
namespace {

Floater* AddFloater(GameObject& go, const BoatSetup& setup) {
    auto* f = go.AddComponent<Floater>();
    f->waterLevel = setup.waterLevel;
    f->floatHeight = setup.floatHeight;
    f->buoyancyCentreOffset = setup.buoyancyCentreOffset;
    f->bounceDamp = setup.bounceDamp;
    f->Rbdy = go.GetComponent<Rigidbody>();
    return f;
}

void AddWake(GameObject& boat, Floater& floater, const BoatSetup& setup) {
    GameObject* holder = boat.scene().Create("Wake", &boat.transform());
    holder->transform().SetLocalPosition(setup.wakeOffset);
    GameObject* emitter = boat.scene().Create("WakeParticles", &holder->transform());
    auto* ps = emitter->AddComponent<ParticleSystem>();
    ps->ApplyPreset(ParticlePreset::Spray);
    // Only the child starts inactive; BoatParticles goes on its parent, outside the object that is
    // switched off.
    emitter->SetActive(false);
    auto* wake = holder->AddComponent<BoatParticles>();
    wake->TheParticels = ps;
    wake->TheBoat = &floater;
    wake->MinSpeed = setup.wakeMinSpeed;
}

}  // namespace

Floater* ConfigureBoat(GameObject& boat, const BoatSetup& setup) {
    Floater* f = AddFloater(boat, setup);
    AddWake(boat, *f, setup);
    return f;
}

Floater* ConfigureSeaplane(GameObject& plane, std::vector<Ref<GameObject>> airColliders,
                           std::vector<Ref<GameObject>> waterColliders, const BoatSetup& setup) {
    Floater* f = AddFloater(plane, setup);
    // Makes the Floater switch the two collider lists on every physics step.
    f->IsPlane = true;
    f->AirColliders = std::move(airColliders);
    f->WaterColliders = std::move(waterColliders);
    AddWake(plane, *f, setup);
    return f;
}

Floater* ConfigureSwimmer(GameObject& character, float waterLevel) {
    BoatSetup s;
    s.waterLevel = waterLevel;
    s.floatHeight = 1;
    // For an upright character the centre is 0.6 m above the origin. Buoyancy therefore equals the
    // weight with the origin 0.6 m under the surface, and vanishes with it 0.4 m above: 1 - (0.4 +
    // 0.6) / 1 = 0.
    s.buoyancyCentreOffset = {0, 0.6f, 0};
    s.bounceDamp = 0.1f;
    Floater* f = AddFloater(character, s);
    f->IsCharacter = true;
    return f;
}

void ConfigureWaterVolume(GameObject& volume, Vector3 size) {
    // Floatable ignores contacts with objects that lack this tag, so without it a body would never
    // record its entry height.
    volume.tag = "Water";
    auto* box = volume.AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetTrigger(true);
    volume.AddComponent<Water>();
}

}  // namespace isles
