/*
 * Assembles a motorbike from a setup record: wheels first, then simple box visuals, then the
 * drive, recovery, skid and sound components wired to those parts. ConfigureMotorbike runs the
 * whole build and begins by making sure the input hub exists. The order counts, since the
 * controller needs the wheels and their mesh children, and the later components need the
 * controller.
 */
#include "vehicles/bike/BikeSetup.h"

#include <memory>

#include "common/TimedDestroy.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/EngineSounds.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "vehicles/BikeController.h"
#include "vehicles/bike/BikeAudio.h"
#include "vehicles/bike/BikeManager.h"
#include "vehicles/bike/BikeSkid.h"
#include "vehicles/bike/controlHub.h"
#include "vehicles/bike/keyboardControls.h"

namespace isles {
namespace {

GameObject* Part(GameObject& parent, const char* name, Vector3 at) {
    GameObject* go = parent.scene().Create(name, &parent.transform());
    go->transform().SetLocalPosition(at);
    return go;
}

void Shape(GameObject& go, std::shared_ptr<Mesh> mesh, Color c) {
    go.AddComponent<MeshRenderer>(std::move(mesh), std::make_shared<Material>(c));
}

// Both tyres of a bike; the ends differ only in their spring rate.
WheelSettings BikeWheels(const MotorbikeSetup& s, float spring) {
    WheelSettings w;
    w.suspensionDistance = s.suspensionDistance;
    w.suspensionSpring.spring = spring;
    w.suspensionSpring.damper = s.damper;
    w.mass = 15;
    w.forwardFriction.stiffness = s.tyreGrip;
    return w;
}

WheelCollider* Wheel(GameObject& bike, const char* name, Vector3 at, const WheelSettings& settings, const MotorbikeSetup& s) {
    GameObject* go = Part(bike, name, at);
    auto* w = go->AddComponent<WheelCollider>();
    w->radius = s.wheelRadius;
    w->settings = settings;
    // Child 0 is the wheel mesh the drive model places and spins; a cylinder turned onto the axle.
    GameObject* mesh = Part(*go, "mesh", {});
    // The tyre hangs one level below the mesh object so that its fixed quarter turn stays separate
    // from the rotation the drive model writes to the mesh.
    GameObject* tyre = Part(*mesh, "tyre", {});
    tyre->transform().SetLocalRotation(Quaternion::Euler(0, 0, 90));
    Shape(*tyre, MeshFactory::Cylinder(s.wheelRadius, 0.12f, 16), Color::black());
    return w;
}

}  // namespace

GameObject& EnsureBikeInputHub(Scene& scene) {
    // Found by name, so the bikes of a scene share one hub; keyboardControls looks up the same
    // name in its Start.
    if (GameObject* existing = scene.Find("gameScenario")) return *existing;
    GameObject* hub = scene.Create("gameScenario");
    hub->AddComponent<controlHub>();
    hub->AddComponent<keyboardControls>();
    return *hub;
}

Template SkidMarkDecal(float lifeTime, float shrink) {
    auto mesh = MeshFactory::Plane({0.18f, 0.5f});
    auto material = std::make_shared<Material>(Color{0.08f, 0.08f, 0.08f, 0.8f});
    // Mesh and material are made once and captured by shared pointer, so the marks from one
    // template share them and they live at least as long as the template.
    return [mesh, material, lifeTime, shrink](Scene& scene) {
        GameObject* mark = scene.Create("SkidMark");
        mark->AddComponent<MeshRenderer>(mesh, material);
        auto* life = mark->AddComponent<TimedDestroy>();
        life->m_lifeTime = lifeTime;
        life->m_scaleToZeroDuration = shrink;
        return mark;
    };
}

BikeController* ConfigureMotorbike(GameObject& bike, const MotorbikeSetup& s) {
    EnsureBikeInputHub(bike.scene());
    Rigidbody* body = bike.GetComponent<Rigidbody>();
    // A root that already has a body keeps it, but its mass is overwritten with the setup's.
    if (!body) body = bike.AddComponent<Rigidbody>();
    body->mass = s.mass;

    GameObject* com = Part(bike, "CoM", {0, s.normalCoM, 0});
    WheelCollider* front = Wheel(bike, "coll_front_wheel", s.frontWheel, BikeWheels(s, s.frontSpring), s);
    WheelCollider* rear = Wheel(bike, "coll_rear_wheel", s.rearWheel, BikeWheels(s, s.rearSpring), s);
    // With the default rear wheel at (0, -0.15, -0.7) the arm sits at (0, -0.05, -0.4), a little
    // above and ahead of the axle.
    GameObject* arm = Part(bike, "rearPendulumn", s.rearWheel + Vector3{0, 0.1f, 0.3f});
    Shape(*arm, MeshFactory::Box({0.1f, 0.08f, 0.6f}), Color{0.3f, 0.3f, 0.32f});
    // With the default front wheel at (0, -0.15, 0.7) the bar sits at (0, 0.6, 0.55).
    GameObject* bar = Part(bike, "steeringWheel", s.frontWheel + Vector3{0, 0.75f, -0.15f});
    Shape(*bar, MeshFactory::Box({0.7f, 0.05f, 0.05f}), Color{0.15f, 0.15f, 0.15f});
    GameObject* fork = Part(bike, "suspensionFront_down", s.frontWheel + Vector3{0, 0.2f, 0});
    Shape(*fork, MeshFactory::Box({0.06f, 0.45f, 0.06f}), Color{0.7f, 0.7f, 0.72f});

    auto* c = bike.AddComponent<BikeController>();
    c->coll_frontWheel = front;
    c->coll_rearWheel = rear;
    // Wheel creates the mesh object as its first child, which is what makes child 0 the right one;
    // another child added before it would be taken instead.
    c->meshFrontWheel = &front->transform().GetChild(0)->gameObject();
    c->meshRearWheel = &rear->transform().GetChild(0)->gameObject();
    c->CoM = &com->transform();
    c->normalCoM = s.normalCoM;
    c->CoMWhenCrahsed = s.CoMWhenCrahsed;
    c->rearPendulumn = &arm->transform();
    c->steeringWheel = &bar->transform();
    c->suspensionFront_down = &fork->transform();
    c->frontBrakePower = s.frontBrakePower;
    c->EngineTorque = s.EngineTorque;
    c->airRes = s.airRes;
    c->MaxEngineRPM = s.MaxEngineRPM;
    c->EngineRedline = s.EngineRedline;
    c->MinEngineRPM = s.MinEngineRPM;
    c->GearRatio = s.gearRatios;
    c->crashAngle01 = s.crashAngle01;
    c->crashAngle02 = s.crashAngle02;
    c->crashAngle03 = s.crashAngle03;
    c->crashAngle04 = s.crashAngle04;
    c->m_body = body;

    // With the reference set now, the component's Start does not have to search the parents for
    // the controller.
    bike.AddComponent<BikeManager>()->TheBike = c;
    auto* skid = bike.AddComponent<BikeSkid>();
    skid->linkToBike = c;
    skid->skidMarkDecal = SkidMarkDecal(s.skidLifeTime, s.skidShrinkTime);

    auto* engine = bike.AddComponent<AudioSource>();
    engine->playOnAwake = false;
    // BikeAudio's Start copies this blend and both distances to the players it adds, so a change
    // here reaches the high-rev and skid sounds too.
    engine->spatialBlend = 1;
    // Full from the follow camera, fading with distance beyond it.
    engine->minDistance = 20;
    engine->maxDistance = 300;
    auto* audio = bike.AddComponent<BikeAudio>();
    audio->linkToBike = c;
    audio->engineSource = engine;
    audio->IdleRPM = EngineSounds::For(EngineVoice::Motorbike);
    audio->highRPM = EngineSounds::For(EngineVoice::MotorbikeHigh);
    audio->engineStartSound = AudioClips::Nitro();
    audio->gearingSound = AudioClips::CountdownBeep(false);
    audio->skid = AudioClips::Nitro();
    return c;
}

}  // namespace isles
