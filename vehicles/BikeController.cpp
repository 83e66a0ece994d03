/*
 * Simulates a two-wheeled motorbike on a rigidbody with two wheel colliders, mostly by moving its
 * centre of mass. Each fixed step reads the shared input hub, places the wheel meshes, then runs
 * throttle, brakes, steering and lean, and last tests for a restart or a crash. The steps talk
 * through the CoM transform, tmpMassShift and the wheel colliders' torques and springs, so a later
 * step overrides an earlier one and their order matters. Once set, the crashed state lasts until
 * Restart.
 */
#include "vehicles/BikeController.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Scene.h"
#include "vehicles/bike/controlHub.h"

namespace isles {

// Eases between the two angles with a smoothstep, flat at both ends: a quarter of the way from
// speed0 to speed1, u is 0.25 and the angle has moved 0.0625 * 2.5 = 0.156 of the way.
float SteerCurve::Evaluate(float speed) const {
    const float u = Mathf::InverseLerp(speed0, speed1, speed);
    return angle0 + (angle1 - angle0) * (u * u * (3 - 2 * u));
}

void BikeController::Start() {
    ctrlHub = gameObject().scene().Find("gameScenario");
    if (ctrlHub) outsideControls = ctrlHub->GetComponent<controlHub>();
    if (!m_body) m_body = gameObject().GetComponent<Rigidbody>();
    ApplyCoM();
    PaintWheel(meshFrontWheel, Color::black());
    PaintWheel(meshRearWheel, Color::black());
    // Scaled in place, so a second Start on the same bike would multiply both again; the code
    // below works with the scaled values.
    frontBrakePower *= 30;
    EngineTorque *= 20;
    // The rest stiffness that the Restore methods return to, so it must be read before any riding
    // step alters the springs.
    if (coll_rearWheel) normalRearSuspSpring = static_cast<int>(coll_rearWheel->settings.suspensionSpring.spring);
    if (coll_frontWheel) normalFrontSuspSpring = static_cast<int>(coll_frontWheel->settings.suspensionSpring.spring);
    if (coll_frontWheel && coll_rearWheel)
        baseDistance = coll_frontWheel->transform().localPosition().z - coll_rearWheel->transform().localPosition().z;
    // Guards the GearRatio indexing in FixedUpdate; ShiftGears assigns only indices inside the
    // list.
    gearsValid_ = CurrentGear >= 0 && CurrentGear < static_cast<int>(GearRatio.size());
    if (!gearsValid_)
        Debug::LogWarningf("Bike {}: gear {} outside its {} ratios; the engine rpm stays at 0", gameObject().name,
                           CurrentGear, GearRatio.size());
}

// The hub is shared, and FixedUpdate claims it while PlayerOn. Nothing here releases it, so the
// last bike ridden still answers the restart and crash keys after its rider gets off.
bool BikeController::IsRidersBike() const {
    const controlHub* hub = outsideControls.get();
    return hub && hub->Rider.get() == this;
}

// Without a rider the default Controls come back, so a parked bike ignores input the hub holds for
// another one.
BikeController::Controls BikeController::ReadControls() const {
    Controls c;
    const controlHub* hub = outsideControls.get();
    if (!PlayerOn || !hub) return c;
    c.vertical = hub->Vertical;
    c.horizontal = hub->Horizontal;
    c.verticalMassShift = hub->VerticalMassShift;
    c.horizontalMassShift = hub->HorizontalMassShift;
    c.rearBrake = hub->rearBrakeOn;
    c.reverse = hub->reverse;
    return c;
}

void BikeController::FixedUpdate() {
    controlHub* hub = outsideControls.get();
    Rigidbody* body = m_body.get();
    WheelCollider* front = coll_frontWheel.get();
    WheelCollider* rear = coll_rearWheel.get();
    if (!hub || !body || !front || !rear || !CoM) {
        if (!warnedNoHub_)
            Debug::LogWarningf("Bike {}: no input hub \"gameScenario\" or a missing body, wheel or centre of mass; "
                               "it is not driven",
                               gameObject().name);
        warnedNoHub_ = true;
        return;
    }
    if (PlayerOn) hub->Rider = this;
    const Controls in = ReadControls();

    if (gearsValid_) {
        // Above the redline the rpm is set to MaxEngineRPM, which still meets the upshift test in
        // ShiftGears; so this has to come first.
        EngineRPM = rear->rpm() * GearRatio[CurrentGear];
        if (EngineRPM > EngineRedline) EngineRPM = MaxEngineRPM;
        ShiftGears();
    }
    ESP = hub->ESPMode;

    // Must precede the controls: it paints both wheels black before throttle and brakes colour
    // them, and refreshes isFrontWheelInAir, which FrontBrake reads.
    Visuals();
    // Skipped after a crash so the loose damping set by CrashTest stays. At 42 m/s the drag is 0.2
    // * airRes and the angular drag 9.1.
    if (!crashed) {
        body->drag = body->speed() / 210 * airRes;
        body->angularDrag = body->speed() / 20 + 7;
    }
    // In km/h, rounded to a tenth: 7.13 m/s gives 256.68, rounded to 257, so 25.7. A crawl below
    // about 0.014 m/s therefore counts as 0, which the reverse switch below relies on.
    bikeSpeed = Mathf::RoundToInt(body->speed() * 3.6f * 10) * 0.1f;

    if (!crashed) Throttle(in);
    else RestoreRearSpring();
    FrontBrake(in);
    RearBrake(in);

    if (!crashed && in.reverse && bikeSpeed <= 0) {
        // Clearing the hub's flag makes one press switch direction once; left set, it would toggle
        // again on each step at standstill.
        hub->reverse = false;
        isReverseOn = !isReverseOn;
    }
    Steering(in);
    Lean(in);

    // Wheel colliders hold their last torque, so coasting has to zero it explicitly. The same
    // happens when the front brake is pulled with the front wheel in the air.
    if ((!crashed && in.vertical == 0 && !in.rearBrake) || (in.vertical < 0 && isFrontWheelInAir)) {
        SetCoM({CoM->localPosition().x, normalCoM, tmpMassShift});
        front->motorTorque = rear->motorTorque = 0;
        front->brakeTorque = rear->brakeTorque = 0;
        ApplyCoM();
    }
    // Without rider lean the offsets return to the middle. Only the transform moves here; the body
    // takes the position at the next ApplyCoM.
    if (in.verticalMassShift == 0) {
        Vector3 p = CoM->localPosition();
        SetCoM({p.x, p.y, 0});
        tmpMassShift = 0;
    }
    if (in.horizontalMassShift == 0) {
        Vector3 p = CoM->localPosition();
        SetCoM({0, p.y, p.z});
    }

    // The hub's restart reaches only the bike that holds it, while RestartRequested works on any
    // bike. Restart stands the bike up before CrashTest reads its angles.
    const bool keys = IsRidersBike();
    if ((keys && hub->restartBike) || RestartRequested) Restart(keys && hub->fullRestartBike);
    CrashTest();
    // Throttle may already have set a torque in the step in which the crash is detected.
    if (crashed) rear->motorTorque = 0;
}

void BikeController::Throttle(const Controls& in) {
    WheelCollider& front = *coll_frontWheel;
    WheelCollider& rear = *coll_rearWheel;
    if (in.vertical > 0 && !isReverseOn) {
        front.brakeTorque = 0;
        rear.motorTorque = PlayerOn ? EngineTorque * in.vertical : 0;
        PaintWheel(meshRearWheel, Color::green());
        SetCoM({CoM->localPosition().x, normalCoM, tmpMassShift});
        ApplyCoM();
    }
    if (in.vertical > 0 && isReverseOn) {
        // The speed term works against the backward drive and so limits reversing: with
        // EngineTorque at 2000 and full input the torque is -200 at rest and reaches 0 at 4 km/h.
        rear.motorTorque = bikeSpeed * 50 - in.vertical * EngineTorque / 10;
        PaintWheel(meshRearWheel, Color::green());
        SetCoM({CoM->localPosition().x, normalCoM, tmpMassShift});
        ApplyCoM();
    }
    if (in.vertical > 0.9f && !isReverseOn) {
        front.brakeTorque = 0;
        rear.motorTorque = PlayerOn ? EngineTorque * 1.2f : 0;
        PaintWheel(meshRearWheel, Color::green());
        m_body->angularDrag = 20;
        if (!ESP) {
            const Vector3 p = CoM->localPosition();
            SetCoM({p.z, p.y, tmpMassShift + baseDistance / 1.4f - 2});
            // Roll is 0 to 360, so leaning the other way reads near 360. The lean term grows to
            // 0.5 at 15 degrees either way.
            const float roll = Roll();
            float lean = 0;
            if (roll < 70) lean = std::min(roll / 30, 0.5f);
            else if (roll > 290) lean = std::min((360 - roll) / 30, 0.5f);
            const float s = bikeSpeed / 300;
            // Lowers the centre of mass with speed, and by the full 0.5 once speed and lean
            // together pass 0.5. At 30 km/h, 10 degrees of roll gives 0.1 + 0.33 and a drop of
            // 0.1; 15 degrees gives 0.6 and a drop of 0.5.
            const float drop = s + lean > 0.5f ? 0.5f : s;
            const Vector3 q = CoM->localPosition();
            SetCoM({q.x, baseDistance / 2.8f - 1 - drop, q.z});
        }
        ApplyCoM();
        const float pitch = Pitch();
        // A pitch above 200 is a raised nose. The rear spring stiffens by 500 per degree, so 350
        // adds 5000, and the cap of 20000 is reached at 40 degrees.
        if (pitch > 200)
            rear.settings.suspensionSpring.spring = std::min((360 - pitch) * 500 + normalRearSuspSpring,
                                                    static_cast<float>(normalRearSuspSpring + 20000));
    } else {
        RestoreRearSpring();
    }
}

void BikeController::FrontBrake(const Controls& in) {
    WheelCollider& front = *coll_frontWheel;
    if (crashed || in.vertical >= 0 || isFrontWheelInAir) {
        RestoreFrontSpring(0);
        return;
    }
    front.brakeTorque = -in.vertical * frontBrakePower;
    coll_rearWheel->motorTorque = 0;
    if (!ESP) {
        Vector3 p = CoM->localPosition();
        if (bikeSpeed > 1) {
            // The height builds up over the steps, because p starts from where the last one left
            // it: a frontBrakePower of 3000 adds 0.015 each time. Coasting or throttle puts it
            // back to normalCoM.
            p += {0, frontBrakePower / 200000 + tmpMassShift / 50 - (in.rearBrake ? 0.0025f : 0), 0.05f};
        } else {
            const float roll = Roll(), pitch = Pitch();
            // Nearly stopped, the height is reset only when the bike is within 45 degrees of
            // upright and 5 of level.
            if ((roll < 45 || roll > 315) && (pitch < 5 || pitch > 355)) p.y = normalCoM;
        }
        if (p.y >= -0.1f) p.y = -0.1f;
        const float limit = m_body->mass / 1100 + 0.2f;
        if (p.z >= limit) p.y = limit;
        SetCoM(p);
    }
    ApplyCoM();
    PaintWheel(meshFrontWheel, Color::red());
    // Tells the first step without front braking to restart the fork spring in RestoreFrontSpring.
    forgeBlocked = true;
}

void BikeController::RearBrake(const Controls& in) {
    WheelCollider& front = *coll_frontWheel;
    WheelCollider& rear = *coll_rearWheel;
    if (!crashed && in.rearBrake) {
        rear.brakeTorque = frontBrakePower * 0.5f;
        const float pitch = Pitch();
        if (pitch > 180 && pitch < 350) {
            const Vector3 p = CoM->localPosition();
            SetCoM({p.x, p.y, tmpMassShift});
        }
        // Uses the gain from before this step's update. At a gain of 0.8 with no mass shift the
        // front keeps 0.6 of its grip and the rear 0.2, so the rear slides first.
        front.settings.sidewaysFriction.stiffness = tmpMassShift * 3 - stiffPowerGain * 0.5f + 1;
        // Rear grip fades gradually, and less at speed: at 30 km/h the gain rises by 0.022 a step
        // up to 0.8, at 90 km/h by 0.016 up to 0.6. Releasing the brake takes off 0.05 a step.
        stiffPowerGain = std::min(stiffPowerGain + 0.025f - bikeSpeed / 10000, 0.9f - bikeSpeed / 300);
        rear.settings.sidewaysFriction.stiffness = 1 - stiffPowerGain;
        PaintWheel(meshRearWheel, Color::red());
    } else {
        rear.brakeTorque = 0;
        stiffPowerGain = std::max(stiffPowerGain - 0.05f, 0.f);
        rear.settings.sidewaysFriction.stiffness = front.settings.sidewaysFriction.stiffness = 1 - stiffPowerGain;
    }
}

void BikeController::Steering(const Controls& in) {
    WheelCollider& front = *coll_frontWheel;
    tempMaxWheelAngle = wheelbarRestrictCurve.Evaluate(bikeSpeed);
    if (crashed || in.horizontal == 0 || !PlayerOn) {
        front.steerAngle = 0;
        return;
    }
    front.steerAngle = tempMaxWheelAngle * in.horizontal;
    if (Transform* bar = steeringWheel.get()) {
        const Quaternion r = front.transform().rotation();
        bar->SetRotation(r * Quaternion::Euler(0, front.steerAngle, r.z));
    }
}

void BikeController::Lean(const Controls& in) {
    if (in.verticalMassShift != 0) {
        // Kept in a field because Throttle and the brakes run before Lean and so use the shift of
        // the step before. Full input of 1 moves the mass 0.08 along the bike.
        tmpMassShift = in.verticalMassShift / 12.5f;
        const Vector3 p = CoM->localPosition();
        SetCoM({p.x, p.y, tmpMassShift});
        ApplyCoM();
    }
    if (in.horizontalMassShift != 0) {
        const Vector3 p = CoM->localPosition();
        SetCoM({in.horizontalMassShift / 40, p.y, p.z});
        ApplyCoM();
    }
}

void BikeController::Restart(bool full) {
    Transform& t = transform();
    if (full) t.SetPositionAndRotation({0, 1, -11}, Quaternion::identity());
    crashed = false;
    RestartRequested = false;
    // Applies to a full restart too: lifts the bike 0.1 clear of the ground and keeps only its
    // heading, dropping pitch and roll.
    t.SetPositionAndRotation(t.position() + Vector3{0, 0.1f, 0}, Quaternion::Euler(0, t.eulerAngles().y, 0));
    m_body->velocity = Vector3::zero();
    m_body->angularVelocity = Vector3::zero();
    SetCoM({0, normalCoM, 0});
    for (WheelCollider* w : {coll_frontWheel.get(), coll_rearWheel.get()}) w->motorTorque = w->brakeTorque = 0;
    ApplyCoM();
}

void BikeController::CrashTest() {
    const float roll = Roll(), pitch = Pitch();
    const bool key = IsRidersBike() && Input::GetKeyDown(Key::I);
    // Angles run from 0 to 360, so one band covers falls to both sides: a band of 75 to 285
    // catches 80 degrees of roll either way, read as 80 or 280.
    if (!key && !(crashAngle01 <= roll && roll <= crashAngle02) && !(crashAngle03 <= pitch && pitch <= crashAngle04))
        return;
    m_body->drag = 0.1f;
    m_body->angularDrag = 0.01f;
    crashed = true;
    SetCoM({0, CoMWhenCrahsed, 0});
    ApplyCoM();
}

// Expects the ratios sorted from largest to smallest. With ratios 10, 6, 4, a limit of 6000 and
// the wheel at 700 rpm, gear 0 would give 7000, so gear 1 at 4200 is taken. Downshifting searches
// from the top gear for the first above MinEngineRPM; with no match the gear stays.
void BikeController::ShiftGears() {
    if (!gearsValid_ || !coll_rearWheel) return;
    const float wheelRpm = coll_rearWheel->rpm();
    const int n = static_cast<int>(GearRatio.size());
    int gear = CurrentGear;
    if (EngineRPM >= MaxEngineRPM)
        for (int i = 0; i < n; ++i)
            if (wheelRpm * GearRatio[i] < MaxEngineRPM) {
                gear = i;
                break;
            }
    if (EngineRPM <= MinEngineRPM)
        for (int i = n - 1; i >= 0; --i)
            if (MinEngineRPM < wheelRpm * GearRatio[i]) {
                gear = i;
                break;
            }
    CurrentGear = gear;
}

void BikeController::Visuals() {
    ApplyLocalPositionToVisuals(*coll_frontWheel);
    ApplyLocalPositionToVisuals(*coll_rearWheel);
    if (rearPendulumn && meshRearWheel) {
        Vector3 e = rearPendulumn->localEulerAngles();
        e.x = meshRearWheel->transform().localPosition().y * 100 - 8;
        rearPendulumn->SetLocalEulerAngles(e);
    }
    if (suspensionFront_down && meshFrontWheel) {
        Transform& mesh = meshFrontWheel->transform();
        Vector3 fork = suspensionFront_down->localPosition();
        fork.y = mesh.localPosition().y - 0.15f;
        suspensionFront_down->SetLocalPosition(fork);
        Vector3 m = mesh.localPosition();
        // Slides the wheel back along the raked fork as it rises: a fork height of -0.3 gives
        // -0.02. It does not add up over steps, since the mesh was placed afresh above.
        m.z += (fork.y + 0.4f) / -5;
        mesh.SetLocalPosition(m);
    }
    PaintWheel(meshFrontWheel, Color::black());
    PaintWheel(meshRearWheel, Color::black());
}

void BikeController::ApplyLocalPositionToVisuals(WheelCollider& collider) {
    Transform& ct = collider.transform();
    Transform* mesh = ct.GetChild(0);
    if (!mesh) return;
    wheelCCenter = ct.TransformPoint(collider.center);
    const Vector3 down = -ct.up();
    // The ray reaches the tyre's lowest point at full droop. A hit on the bike's own body does not
    // count as ground, and the wheel then hangs at full droop.
    const bool grounded = Physics::Raycast(wheelCCenter, down, hit, collider.settings.suspensionDistance + collider.radius,
                                           Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore) &&
                          hit.rigidbody != m_body.get();
    if (grounded)
        mesh->SetPosition(hit.point + ct.up() * collider.radius);
    else
        mesh->SetPosition(wheelCCenter - ct.up() * collider.settings.suspensionDistance);
    // Tied to the object's name: without a collider called this, isFrontWheelInAir is never
    // updated.
    if (collider.gameObject().name == "coll_front_wheel") isFrontWheelInAir = !grounded;
    const Vector3 e = mesh->localEulerAngles();
    mesh->SetLocalEulerAngles({e.x, collider.steerAngle - e.z, e.z});
    // Degrees turned in the step: 300 rpm over 0.02 s is 36.
    mesh->Rotate(Vector3::right(), Time::deltaTime() * collider.rpm() / 60 * 360);
}

void BikeController::RestoreRearSpring() {
    WheelCollider& rear = *coll_rearWheel;
    if (rear.settings.suspensionSpring.spring > normalRearSuspSpring) rear.settings.suspensionSpring.spring -= 500;
}

void BikeController::RestoreFrontSpring(int weakness) {
    WheelCollider& front = *coll_frontWheel;
    // The first step after braking drops the spring to the given weakness, then 500 comes back per
    // step, so a normal stiffness of 20000 takes 40 steps.
    if (forgeBlocked) {
        front.settings.suspensionSpring.spring = static_cast<float>(weakness);
        forgeBlocked = false;
    }
    if (front.settings.suspensionSpring.spring < normalFrontSuspSpring) front.settings.suspensionSpring.spring += 500;
}

// Moves only the transform, where later steps read it back; the physics sees the change after
// ApplyCoM.
void BikeController::SetCoM(Vector3 local) { CoM->SetLocalPosition(local); }

void BikeController::ApplyCoM() {
    if (m_body && CoM) m_body->SetCenterOfMass(CoM->localPosition());
}

void BikeController::PaintWheel(const Ref<GameObject>& mesh, Color c) {
    if (!mesh) return;
    if (auto* r = mesh->GetComponentInChildren<MeshRenderer>(true)) r->material().color = c;
}

float BikeController::Pitch() const { return transform().localEulerAngles().x; }
float BikeController::Roll() const { return transform().localEulerAngles().z; }

void BikeController::DeclareFields(FieldRegistry& f) {
    f.Field("bikeSpeed", bikeSpeed);
    f.Field("crashed", crashed);
    f.Field("PlayerOn", PlayerOn);
    f.Field("isReverseOn", isReverseOn);
    f.Field("CurrentGear", CurrentGear);
    f.Field("EngineRPM", EngineRPM);
    f.Field("stiffPowerGain", stiffPowerGain);
    f.Field("isFrontWheelInAir", isFrontWheelInAir);
    f.Field("ESP", ESP);
}

}  // namespace isles
