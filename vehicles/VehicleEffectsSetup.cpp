/*
 * Builds the child objects and components that vehicles and trailers need at run time, placing
 * them by named marker children where those exist. ConfigureVehicleEffects may run again on the
 * same root: it then only sets the nitro values anew. ConfigureTrailerKit refills the wheel lists
 * but creates a new joint template and chain at each call, so call it once per trailer. The
 * effects start switched off and are handed to the components that control them.
 */
#include "vehicles/VehicleEffectsSetup.h"

#include "engine/physics/CharacterJoint.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "vehicles/BoostManager.h"
#include "vehicles/SafePositions.h"
#include "vehicles/SimpleRopeLineRenderPositioning.h"
#include "vehicles/Trailer.h"
#include "vehicles/VehicleHealthEffects.h"
#include "vehicles/VehicleNitro.h"

namespace isles {
namespace {

GameObject* Child(GameObject& parent, const std::string& name, Vector3 local) {
    GameObject* go = parent.scene().Create(name, &parent.transform());
    go->transform().SetLocalPosition(local);
    return go;
}

// The marker's position in the root's space, whatever the root's pose in the world; the fallback
// is already in that space.
Vector3 LocalOf(const GameObject& root, const char* marker, Vector3 fallback) {
    const Transform* t = root.transform().Find(marker);
    return t ? root.transform().InverseTransformPoint(t->position()) : fallback;
}

// Starts inactive, as VehicleHealthEffects decides which smoke shows. Particle sizes range from
// size to 1.6 times size, so 0.5 gives 0.5 to 0.8.
GameObject* Smoke(GameObject& parent, const char* name, Color color, float rate, float size) {
    GameObject* go = Child(parent, name, {});
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->ApplyPreset(ParticlePreset::Smoke);
    ps->startColors = {color};
    ps->rateOverTime = rate;
    ps->startSizeMin = size;
    ps->startSizeMax = size * 1.6f;
    go->SetActive(false);
    return go;
}

}  // namespace

void ConfigureVehicleEffects(GameObject& root) {
    if (!root.GetComponent<SafePositions>()) root.AddComponent<SafePositions>();
    VehicleNitro* nitro = root.GetComponent<VehicleNitro>();
    if (!nitro) nitro = root.AddComponent<VehicleNitro>();
    nitro->mode = VehicleNitro::Mode::Impulse;
    nitro->value = kNitroPush;
    // "BoostFlame" doubles as the mark that the effects are built; without this return a second
    // call would add another flame and another set of smokes.
    if (root.transform().Find("BoostFlame")) return;

    GameObject* boost = Child(root, "BoostFlame", LocalOf(root, "GrapplePointBack", {0, 0.6f, -2.3f}));
    auto* manager = boost->AddComponent<BoostManager>();
    // The flame has an object of its own, so it can be switched off while the manager's object
    // above it stays active. The half turn points its forward axis to the vehicle's rear.
    GameObject* flame = Child(*boost, "Flame", {});
    flame->transform().SetLocalRotation(Quaternion::Euler(0, 180, 0));
    auto* fire = flame->AddComponent<ParticleSystem>();
    fire->ApplyPreset(ParticlePreset::Sparks);
    fire->startColors = {Color::FromBytes(90, 160, 255), Color::FromBytes(255, 170, 40)};
    fire->rateOverTime = 120;
    fire->shapeAngle = 8;
    flame->SetActive(false);
    manager->Holder = flame;

    const Vector3 front = LocalOf(root, "GrapplePointFront", {0, 0.8f, 2});
    // Slightly above and behind the front marker: with the fallback (0, 0.8, 2) the smoke rises
    // from (0, 1.2, 1.4).
    GameObject* damage = Child(root, "DamageSmoke", front + Vector3{0, 0.4f, -0.6f});
    auto* effects = damage->AddComponent<VehicleHealthEffects>();
    // The order is fixed: VehicleHealthEffects::EffectFor returns an index into this array, from
    // light at 0 to critical at 2.
    effects->TheEffects = {Smoke(*damage, "LightSmoke", Color::FromBytes(210, 210, 210), 6, 0.5f),
                           Smoke(*damage, "HeavySmoke", Color::FromBytes(90, 90, 95), 16, 0.8f),
                           Smoke(*damage, "CriticalSmoke", Color::FromBytes(25, 25, 28), 30, 1.1f)};
}

Trailer& ConfigureTrailerKit(GameObject& root) {
    Trailer* trailer = root.GetComponent<Trailer>();
    if (!trailer) trailer = root.AddComponent<Trailer>();
    if (!root.GetComponent<SafePositions>()) root.AddComponent<SafePositions>();
    trailer->TheWheels.clear();
    trailer->VisualWheels.clear();
    for (WheelCollider* w : root.GetComponentsInChildren<WheelCollider>(true)) {
        trailer->TheWheels.emplace_back(w);
        // The collider's object is its suspension frame; the tyre moves under a child of its own.
        Transform* visual = w->transform().Find("Visual");
        if (!visual) {
            // The children are copied before "Visual" is created; taken afterwards, the list would
            // hold "Visual" too and it would be parented to itself. Keeping world poses on
            // reparenting leaves the tyre where it was modelled.
            std::vector<Transform*> parts = w->transform().children();
            visual = &Child(w->gameObject(), "Visual", {})->transform();
            for (Transform* p : parts) p->SetParent(visual, true);
        }
        // Added for each collider in step with TheWheels, since Trailer::UpdateWheels pairs the
        // two by index.
        trailer->VisualWheels.emplace_back(visual);
    }
    Transform* hitch = root.transform().Find("Hitch");
    trailer->Hitch = hitch;
    // An inactive holder for limits that EngageTrailer copies. That method sets the twist axis to
    // the vertical, so the trailer may swing 70 degrees to either side of the vehicle.
    GameObject* jointTemplate = Child(root, "HitchJointTemplate", {});
    auto* joint = jointTemplate->AddComponent<CharacterJoint>();
    joint->lowTwistLimit = -70;
    joint->highTwistLimit = 70;
    joint->swing1Limit = 25;
    joint->swing2Limit = 15;
    jointTemplate->SetActive(false);
    trailer->TargetPropJoint = joint;
    // Without a "Hitch" marker the chain starts at the trailer's origin, the same fallback the
    // coupling uses.
    GameObject* chain = Child(hitch ? hitch->gameObject() : root, "SafetyChain", {});
    auto* line = chain->AddComponent<LineRenderer>();
    line->startWidth = line->endWidth = 0.04f;
    line->startColor = line->endColor = Color::FromBytes(60, 60, 64);
    auto* rope = chain->AddComponent<SimpleRopeLineRenderPositioning>();
    rope->Line = line;
    trailer->Chain = rope;
    return *trailer;
}

}  // namespace isles
