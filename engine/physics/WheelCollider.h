#pragma once
/// A wheel simulated on a ray cast down its object's -up axis from `center`, acting on the
/// nearest Rigidbody above it. Each fixed step:
/// - Suspension: compression x (0 = fully extended, suspensionDistance = fully compressed);
///   load = sprungMass * g + spring * (x - targetPosition * suspensionDistance) + damper * dx/dt,
///   never pulling; the damper term is capped at what would stop the compression within the step.
///   sprungMass is the body mass shared equally by its wheels.
/// - Tyre: forward slip = (wheel rim speed - ground speed along the tyre) / max(|ground speed|, 1),
///   sideways slip = atan(lateral speed / max(|forward speed|, 1)) in radians. Each slip maps through
///   its friction curve (0 -> extremum -> asymptote, times stiffness) to a coefficient of the load.
///   The combined force is limited to the friction circle and to half the force that would cancel the
///   slip within the step, so parked and braked wheels hold still without jitter. Tyre forces act
///   level with the centre of mass (they yaw the body but do not roll or pitch it).
/// - Wheel spin: motor torque accelerates it, brake torque stops it (never reversing it; a brake
///   strong enough to stop it within the step locks it), the tyre force's reaction and
///   wheelDampingRate slow it.
/// Forces act on the body at the wheel and, reversed, on a dynamic body underneath.
/// Each wheel has its own shape (`center`, `radius`); the tuning above is its `settings`, which a
/// vehicle's setup fills with one value for all wheels of its kind.
#include "engine/core/Math.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace isles {

class Collider;
class Rigidbody;
class PhysicsWorld;
namespace detail {
class WorldImpl;
}

/// Slip to friction coefficient: rises linearly to the extremum, falls linearly to the asymptote, then flat.
struct WheelFrictionCurve {
    /// Slip at the peak of grip (forward: slip ratio; sideways: slip angle in radians).
    float extremumSlip = 0.4f;
    /// Friction coefficient at the peak (force per N of load).
    float extremumValue = 1;
    /// Slip from which grip stays flat (same unit as extremumSlip).
    float asymptoteSlip = 0.8f;
    /// Friction coefficient beyond asymptoteSlip (force per N of load).
    float asymptoteValue = 0.5f;
    /// Multiplier on the whole curve (1 = as given, 0 = no grip).
    float stiffness = 1;

    /// Coefficient for a slip magnitude.
    float Evaluate(float slip) const;
};

/// The suspension's spring and damper about its rest position.
struct JointSpring {
    /// Spring rate (N/m).
    float spring = 35000;
    /// Damping rate (N s/m).
    float damper = 4500;
    /// Rest position as a fraction of the travel (0 = fully extended, 1 = fully compressed).
    float targetPosition = 0.5f;
};

/// The tuning of a wheel: suspension, tyre grip and spin inertia. Wheels of one kind of vehicle
/// share one value; a drive model may change it while it runs (handbrake grip, bike springs).
struct WheelSettings {
    /// Suspension travel from full extension to full compression (m).
    float suspensionDistance = 0.3f;
    /// Suspension spring and damper.
    JointSpring suspensionSpring;
    /// Grip along the tyre against forward slip ratio.
    WheelFrictionCurve forwardFriction{0.4f, 1, 0.8f, 0.5f, 1};
    /// Grip across the tyre against slip angle (rad).
    WheelFrictionCurve sidewaysFriction{0.2f, 1, 0.5f, 0.75f, 1};
    /// Wheel mass (kg), for its spin inertia.
    float mass = 20;
    /// Rolling resistance torque per spin speed (N m s/rad).
    float wheelDampingRate = 0.25f;
};

/// The wheel's contact with the ground.
struct WheelHit {
    Vector3 point;
    Vector3 normal;
    /// Tyre direction along the ground and across it.
    Vector3 forwardDir, sidewaysDir;
    /// Suspension load in N.
    float force = 0;
    float forwardSlip = 0;
    float sidewaysSlip = 0;
    Collider* collider = nullptr;
};

class WheelCollider final : public Component {
public:
    ~WheelCollider() override;

    /// Hard point of the suspension in local space (m).
    Vector3 center;
    /// Tyre radius (m).
    float radius = 0.5f;
    /// Suspension, tyre and inertia tuning.
    WheelSettings settings;
    /// Drive torque (N m), positive forward.
    float motorTorque = 0;
    /// Brake torque (N m), at least 0.
    float brakeTorque = 0;
    /// Steering angle in degrees about the object's up axis.
    float steerAngle = 0;

    /// Spin in revolutions per minute.
    float rpm() const { return rpm_; }
    bool isGrounded() const { return grounded_; }
    /// The ground contact of the last step; false when airborne.
    bool GetGroundHit(WheelHit& hit) const;
    /// World pose of the wheel mesh: suspension travel, steering and spin applied.
    void GetWorldPose(Vector3& position, Quaternion& rotation) const;
    /// Mass carried by this wheel's spring.
    float sprungMass() const { return sprungMass_; }
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::WorldImpl;
    float rpm_ = 0;
    float omega_ = 0;       // rad/s
    float spinAngle_ = 0;   // degrees
    float compression_ = 0;
    bool grounded_ = false;
    float sprungMass_ = 0;
    WheelHit hit_;
    Ref<Collider> hitCollider_;
    PhysicsWorld* world_ = nullptr;
    bool registered_ = false;
};

}  // namespace isles
