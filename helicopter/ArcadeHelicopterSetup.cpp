/*
 * Fits a game object with the body, engine sound, two rotors and controller of an arcade
 * helicopter, and links them to the scene's control panel. ConfigureArcadeHelicopter creates the
 * parts and stores their pointers in the HelicopterController it returns. Only the panel and the
 * Rigidbody are reused when present, so a second call on the same object would add another sound,
 * controller and pair of rotors.
 */
#include "helicopter/ArcadeHelicopterSetup.h"

#include <memory>

#include "engine/audio/EngineSounds.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "helicopter/ControlPanel.h"
#include "helicopter/HeliRotorController.h"
#include "helicopter/HelicopterController.h"

namespace isles {
namespace {

// The hub carries the rotor controller and is the parent of the blades. The second box is turned
// 90 degrees about the rotor's own axis, so the two form a cross.
HeliRotorController* Rotor(GameObject& heli, const char* name, Vector3 at, Vector3 blade,
                           HeliRotorController::Axis axis) {
    GameObject* hub = heli.scene().Create(name, &heli.transform());
    hub->transform().SetLocalPosition(at);
    for (int i = 0; i < 2; ++i) {
        GameObject* b = heli.scene().Create("blade", &hub->transform());
        b->transform().SetLocalRotation(axis == HeliRotorController::Axis::Y ? Quaternion::Euler(0, 90.f * i, 0)
                                                                              : Quaternion::Euler(90.f * i, 0, 0));
        b->AddComponent<MeshRenderer>(MeshFactory::Box(blade), std::make_shared<Material>(Color{0.12f, 0.12f, 0.13f}));
    }
    auto* r = hub->AddComponent<HeliRotorController>();
    r->RotateAxis = axis;
    return r;
}

}  // namespace

ControlPanel& EnsureHelicopterControlPanel(Scene& scene) {
    // An object of that name without a ControlPanel component is passed over, and a new object is
    // created.
    if (GameObject* existing = scene.Find("ControlPanel"))
        if (auto* panel = existing->GetComponent<ControlPanel>()) return *panel;
    return *scene.Create("ControlPanel")->AddComponent<ControlPanel>();
}

HelicopterController* ConfigureArcadeHelicopter(GameObject& heli, const ArcadeHelicopterSetup& s) {
    ControlPanel& panel = EnsureHelicopterControlPanel(heli.scene());
    Rigidbody* body = heli.GetComponent<Rigidbody>();
    if (!body) body = heli.AddComponent<Rigidbody>();
    body->mass = s.mass;

    auto* sound = heli.AddComponent<AudioSource>();
    sound->clip = EngineSounds::For(EngineVoice::Helicopter);
    sound->loop = true;
    sound->spatialBlend = 1;
    // Full from the follow camera, fading with distance beyond it.
    sound->minDistance = 20;
    sound->maxDistance = 300;

    auto* c = heli.AddComponent<HelicopterController>();
    c->HelicopterModel = body;
    c->HelicopterSound = sound;
    c->ControlPanel = &panel;
    c->EffectiveHeight = s.EffectiveHeight;
    // One box spans the full diameter: a radius of 4 gives a length of 8. The thin 0.04 side lies
    // along the rotor's axis, y here and x for the tail.
    c->MainRotorController = Rotor(heli, "MainRotor", s.mainRotor, {s.mainRotorRadius * 2, 0.04f, 0.25f},
                                   HeliRotorController::Axis::Y);
    c->SubRotorController = Rotor(heli, "TailRotor", s.tailRotor, {0.04f, s.tailRotorRadius * 2, 0.15f},
                                  HeliRotorController::Axis::X);
    return c;
}

}  // namespace isles
