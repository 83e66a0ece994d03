#pragma once
/// A motorbike's drive model (its presence makes a vehicle a motorbike): a rigid body on two
/// wheel colliders whose balance, wheelies, stoppies, skids and crashes come from moving the
/// centre-of-mass marker and changing springs and sideways grip every physics step. It reads the
/// scene's input hub only while the player rides it.
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class WheelCollider;
class Rigidbody;
class controlHub;

/// Speed (km/h) to maximum steer angle (degrees): two keys with flat tangents, flat outside them.
struct SteerCurve {
    float speed0 = 0, angle0 = 20;
    float speed1 = 100, angle1 = 1;

    float Evaluate(float speed) const;
};

class BikeController : public Behaviour {
public:
    Ref<WheelCollider> coll_frontWheel, coll_rearWheel;
    Ref<GameObject> meshFrontWheel, meshRearWheel;
    bool isFrontWheelInAir = true;
    /// Current loss of sideways grip, 0 and up.
    float stiffPowerGain = 0;
    /// Forward shift of the centre of mass from the rider's lean.
    float tmpMassShift = 0;
    bool crashed = false;
    /// Roll band (degrees) that counts as a crash.
    float crashAngle01 = 70, crashAngle02 = 290;
    /// Pitch band (degrees) that counts as a crash.
    float crashAngle03 = 70, crashAngle04 = 290;
    /// The centre-of-mass marker (a child of the body).
    Ref<Transform> CoM;
    float normalCoM = -0.6f;
    float CoMWhenCrahsed = -0.2f;
    Ref<Transform> rearPendulumn, steeringWheel, suspensionFront_down;
    int normalFrontSuspSpring = 0, normalRearSuspSpring = 0;
    /// The front spring was weakened by braking and must be restored.
    bool forgeBlocked = true;
    /// Front wheel local z minus rear wheel local z.
    float baseDistance = 0;
    SteerCurve wheelbarRestrictCurve;
    float tempMaxWheelAngle = 0;
    Vector3 wheelCCenter;
    RaycastHit hit;
    /// Speed in km/h, one decimal.
    float bikeSpeed = 0;
    bool isReverseOn = false;
    /// Scene values; Start multiplies the brake by 30 and the torque by 20.
    float frontBrakePower = 10, EngineTorque = 8, airRes = 1;
    float MaxEngineRPM = 6000, EngineRedline = 6500, MinEngineRPM = 1200, EngineRPM = 0;
    std::vector<float> GearRatio{4.5f, 3.2f, 2.4f, 1.9f, 1.6f, 1.4f};
    int CurrentGear = 0;
    /// The "gameScenario" object and its hub.
    Ref<GameObject> ctrlHub;
    Ref<controlHub> outsideControls;
    Ref<Rigidbody> m_body;
    /// A player rides it and its health is above 0 (set by the vehicle manager).
    bool PlayerOn = false;
    bool ESP = false;
    /// A restart of this bike alone, asked for by its BikeManager; cleared by the restart.
    bool RestartRequested = false;

    /// The gear change rule, from EngineRPM and the rear wheel's rpm.
    void ShiftGears();
    /// Whether the restart and crash keys reach this bike (it is or was last the player's).
    bool IsRidersBike() const;

    void Start() override;
    void FixedUpdate() override;
    void DeclareFields(FieldRegistry& f) override;

private:
    /// The hub's values as this bike reads them: neutral unless the player rides it.
    struct Controls {
        float vertical = 0, horizontal = 0, verticalMassShift = 0, horizontalMassShift = 0;
        bool rearBrake = false, reverse = false;
    };
    Controls ReadControls() const;
    void ApplyLocalPositionToVisuals(WheelCollider& collider);
    void Visuals();
    void Throttle(const Controls& in);
    void FrontBrake(const Controls& in);
    void RearBrake(const Controls& in);
    void Steering(const Controls& in);
    void Lean(const Controls& in);
    void Restart(bool full);
    void CrashTest();
    void ApplyCoM();
    void SetCoM(Vector3 local);
    void RestoreRearSpring();
    void RestoreFrontSpring(int weakness);
    void PaintWheel(const Ref<GameObject>& mesh, Color c);
    float Pitch() const;
    float Roll() const;

    bool warnedNoHub_ = false;
    bool gearsValid_ = true;
};

}  // namespace isles
