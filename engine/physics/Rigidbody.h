#pragma once
/// A simulated body. Its fields are plain data the physics world reads before each fixed step
/// and writes back after it, so game code sets `drag`, `velocity` or `isKinematic` directly;
/// forces added at any time accumulate and act in the next step.
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace isles {

class PhysicsWorld;
namespace detail {
struct BodyRec;
class WorldImpl;
}  // namespace detail

/// How AddForce and AddTorque interpret their vector.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

/// Axes a body may not move or turn along (bit flags).
namespace RigidbodyConstraints {
inline constexpr int None = 0;
inline constexpr int FreezePositionX = 2;
inline constexpr int FreezePositionY = 4;
inline constexpr int FreezePositionZ = 8;
inline constexpr int FreezeRotationX = 16;
inline constexpr int FreezeRotationY = 32;
inline constexpr int FreezeRotationZ = 64;
inline constexpr int FreezePosition = 14;
inline constexpr int FreezeRotation = 112;
inline constexpr int FreezeAll = 126;
}  // namespace RigidbodyConstraints

class Rigidbody final : public Component {
public:
    ~Rigidbody() override;

    /// Mass in kg (values at or below 0 are treated as 1e-7).
    float mass = 1;
    /// Linear damping per second: each step v *= 1 / (1 + drag * dt), stable for any value.
    float drag = 0;
    /// Angular damping per second, applied like drag.
    float angularDrag = 0.05f;
    bool useGravity = true;
    /// Moved by its transform only; pushes dynamic bodies and ignores forces.
    bool isKinematic = false;
    /// RigidbodyConstraints flags.
    int constraints = RigidbodyConstraints::None;
    /// Principal moments of inertia in kg·m² about the centre of mass; zero: from the colliders.
    Vector3 inertiaTensor{};
    /// Angular speed limit in rad/s.
    float maxAngularVelocity = 7;
    /// World-space velocity of the centre of mass (m/s), written back after every step.
    Vector3 velocity;
    /// World-space angular velocity (rad/s), written back after every step.
    Vector3 angularVelocity;

    float speed() const { return velocity.magnitude(); }
    /// Centre of mass in local space: set explicitly, or the volume centre of the solid colliders.
    Vector3 centerOfMass() const { return centerOfMass_; }
    void SetCenterOfMass(Vector3 local);
    /// Returns to the automatic centre of mass.
    void ResetCenterOfMass();
    bool centerOfMassExplicit() const { return comExplicit_; }
    Vector3 worldCenterOfMass() const;
    bool freezeRotation() const { return (constraints & RigidbodyConstraints::FreezeRotation) == RigidbodyConstraints::FreezeRotation; }
    void SetFreezeRotation(bool value);

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    /// Force in the body's local axes.
    void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
    /// Force at a world point: also turns the body about its centre of mass.
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    /// Velocity of a world point moving with the body.
    Vector3 GetPointVelocity(Vector3 worldPoint) const;

    /// Places the body (the transform) at a position or rotation.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);
    Vector3 position() const;
    Quaternion rotation() const;

    /// A body falls asleep once it has stayed under 0.1 m/s and 0.1 rad/s for 2 s, whatever
    /// forces act on it; a force, a move or a touch wakes it.
    bool IsSleeping() const { return sleeping_; }
    /// Puts the body to sleep until something touches or moves it.
    void Sleep();
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;

private:
    friend class detail::WorldImpl;
    Vector3 force_, torque_, impulse_, angularImpulse_, velocityChange_, angularVelocityChange_, angularAcceleration_;
    Vector3 centerOfMass_{};
    bool comExplicit_ = false;
    bool sleeping_ = false;
    int sleepRequest_ = 0;  // 1 sleep, 2 wake
    PhysicsWorld* world_ = nullptr;
    detail::BodyRec* rec_ = nullptr;
};

}  // namespace isles
