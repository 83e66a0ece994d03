#pragma once
/// An agent walking the navmesh: plans with Detour, follows the path through a Detour path
/// corridor (string-pulled corners, moves constrained to the surface), accelerates towards its
/// desired velocity and turns its yaw towards it at angularSpeed. No avoidance between agents.
///
/// Pose: the agent keeps its own position and yaw. updatePosition / updateRotation write them to
/// the transform each tick; moving the transform from outside (also through a parent) snaps the
/// agent there and replans, so the game can carry an agent on a vehicle and read its heading.
/// Without a NavigationSystem or navmesh the agent is plain data and off the navmesh.
#include <memory>
#include <vector>

#include "engine/nav/NavMesh.h"
#include "engine/scene/Component.h"

namespace isles {

class NavigationSystem;

class NavMeshAgent : public Component {
public:
    NavMeshAgent();
    ~NavMeshAgent() override;

    /// Top speed, metres per second.
    float speed = 3.5f;
    /// Yaw turn rate, degrees per second.
    float angularSpeed = 120.0f;
    /// Speed change per second, metres per second squared.
    float acceleration = 8.0f;
    /// The agent stops once the path's end is this close.
    float stoppingDistance = 0.0f;
    /// Slows down ahead of the end so it stops there instead of overshooting.
    bool autoBraking = true;
    /// Writes the agent's position to the transform each tick.
    bool updatePosition = true;
    /// Writes the agent's yaw to the transform each tick.
    bool updateRotation = true;
    /// Keeps the path but brakes to a stop.
    bool isStopped = false;

    /// Plans to target; false (pathStatus PathInvalid) when the agent or target is off the
    /// navmesh. An unreachable target still gives a PathPartial path to the closest point.
    bool SetDestination(Vector3 target);
    /// The target of the last SetDestination that succeeded.
    Vector3 destination() const { return destination_; }
    /// Forgets the path; the agent brakes to a stop.
    void ResetPath();
    /// Moves the agent (and, with updatePosition, its object) to the navmesh point nearest to
    /// position, keeping the destination; false and off the navmesh when there is none nearby.
    bool Warp(Vector3 position);

    bool isOnNavMesh() const { return onMesh_; }
    bool hasPath() const { return hasPath_; }
    NavMeshPathStatus pathStatus() const { return status_; }
    /// Corners from the agent's position to the path's end.
    NavMeshPath path() const;
    /// The corner the agent is heading for.
    Vector3 steeringTarget() const { return steeringTarget_; }
    /// Distance along the path to its end; 0 without a path.
    float remainingDistance() const { return remaining_; }
    /// Velocity the path asks for this tick (horizontal).
    Vector3 desiredVelocity() const { return desiredVelocity_; }
    /// Velocity the agent actually moved with last tick.
    Vector3 velocity() const { return velocity_; }
    /// The agent's own position (on the navmesh surface when on it).
    Vector3 position() const { return position_; }
    /// The agent's own rotation: a yaw about the up axis.
    Quaternion rotation() const;
    /// The agent's yaw in degrees, [0, 360).
    float yaw() const { return yaw_; }

    /// One simulation step, called by the navigation system.
    void Tick(float dt);
    /// The system's navmesh changed: re-place and replan on the new one.
    void OnNavMeshChanged(std::shared_ptr<NavMesh> mesh);
    /// The system is going away before this agent.
    void DetachFromSystem() { system_ = nullptr; }

    void OnEnable() override;
    void OnDisable() override;
    void DeclareFields(FieldRegistry& fields) override;

private:
    struct Motion;
    void SyncFromTransform();
    void WriteTransform();
    bool Place(Vector3 position);
    bool Replan();
    void RefreshCorners();
    void Steer(float dt);

    std::unique_ptr<Motion> motion_;
    NavigationSystem* system_ = nullptr;
    Vector3 destination_;
    Vector3 position_;
    Vector3 steeringTarget_;
    Vector3 desiredVelocity_;
    Vector3 velocity_;
    float yaw_ = 0;
    float remaining_ = 0;
    bool onMesh_ = false;
    bool hasDestination_ = false;
    bool hasPath_ = false;
    bool endInSight_ = false;
    uint64_t seenVersion_ = ~uint64_t(0);
    NavMeshPathStatus status_ = NavMeshPathStatus::PathInvalid;
};

}  // namespace isles
