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
    float extremumSlip = 0.4f;
    float extremumValue = 1;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1;

    /// Coefficient for a slip magnitude.
    float Evaluate(float slip) const;
};

/// Suspension spring (N/m), damper (N s/m) and rest position (0 = extended, 1 = compressed).
struct JointSpring {
    float spring = 35000;
    float damper = 4500;
    float targetPosition = 0.5f;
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

    /// Hard point of the suspension in local space.
    Vector3 center;
    float radius = 0.5f;
    float suspensionDistance = 0.3f;
    JointSpring suspensionSpring;
    WheelFrictionCurve forwardFriction{0.4f, 1, 0.8f, 0.5f, 1};
    WheelFrictionCurve sidewaysFriction{0.2f, 1, 0.5f, 0.75f, 1};
    /// Wheel mass (kg), for its spin inertia.
    float mass = 20;
    /// Rolling resistance torque per rad/s.
    float wheelDampingRate = 0.25f;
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
