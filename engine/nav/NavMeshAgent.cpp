/*
 * Moves one agent over the navmesh and keeps its pose in step with a transform. A tick takes in
 * outside moves of the transform, steers and moves through the corridor, recomputes the corners,
 * then writes the pose back. Placing the agent resets the corridor to one polygon and replans if a
 * destination is set. The transform version last seen separates the agent's own writes from
 * outside moves, so it has to be updated after each write.
 */
#include "engine/nav/NavMeshAgent.h"

#include <DetourPathCorridor.h>

#include <algorithm>
#include <cmath>

#include "engine/nav/NavMeshImpl.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Transform.h"

namespace isles {
namespace {

// Corners looked at per tick for steering; the rest of the path is only walked on demand.
constexpr int kSteerCorners = 8;
// Closer than this to the path's end counts as there, whatever the stopping distance.
constexpr float kArriveEpsilon = 0.01f;

Vector3 V(const float* f) { return {f[0], f[1], f[2]}; }
Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }
bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// fmod keeps the sign of its input, so negative results are shifted up: -30 becomes 330, and 725
// becomes 5.
float Wrap360(float deg) {
    deg = std::fmod(deg, 360.0f);
    return deg < 0 ? deg + 360.0f : deg;
}

}  // namespace

struct NavMeshAgent::Motion {
    std::shared_ptr<NavMesh> mesh;
    dtPathCorridor corridor;
    // Corner that the next Steer tries to reach by a shortcut; set by RefreshCorners.
    float visibilityTarget[3] = {};
    bool lastLeg = false;  // the steering target is the path's end
    // The corridor needs its polygon buffer before the first reset or setCorridor.
    Motion() { corridor.init(kMaxPathPolys); }
    NavMesh::Impl* nav() const { return mesh ? &mesh->impl() : nullptr; }
};

NavMeshAgent::NavMeshAgent() : motion_(std::make_unique<Motion>()) {}

// DetachFromSystem clears system_ when the system goes first, so this does not call into a
// destroyed one.
NavMeshAgent::~NavMeshAgent() {
    if (system_) system_->Unregister(this);
}

Quaternion NavMeshAgent::rotation() const { return Quaternion::Euler(0, yaw_, 0); }

void NavMeshAgent::OnEnable() {
    system_ = NavigationSystem::Current();
    motion_->mesh = system_ ? system_->navMesh() : nullptr;
    if (system_) system_->Register(this);
    yaw_ = Wrap360(transform().eulerAngles().y);
    // Recorded before placing, so that if no navmesh is near, the first tick does not take the
    // unchanged transform for an outside move.
    seenVersion_ = transform().version();
    if (Place(transform().position())) WriteTransform();
}

void NavMeshAgent::OnDisable() {
    if (system_) system_->Unregister(this);
    system_ = nullptr;
    // Runs while onMesh_ is still set, because ResetPath shrinks the corridor only for an agent on
    // the navmesh.
    ResetPath();
    velocity_ = desiredVelocity_ = {};
    onMesh_ = false;
    motion_->mesh.reset();
}

// Polygon refs of the old navmesh mean nothing on the new one, so the agent is placed afresh. A
// null navmesh takes the agent off the surface but keeps its destination for a later one.
void NavMeshAgent::OnNavMeshChanged(std::shared_ptr<NavMesh> mesh) {
    motion_->mesh = std::move(mesh);
    if (Place(position_)) WriteTransform();
}

// Clears motion and path state before searching, so a failure leaves the agent off the navmesh at
// the requested position. onMesh_ becomes true only after a polygon was found, which also means
// that motion_ holds a navmesh.
bool NavMeshAgent::Place(Vector3 position) {
    onMesh_ = false;
    hasPath_ = false;
    velocity_ = desiredVelocity_ = {};
    position_ = steeringTarget_ = position;
    remaining_ = 0;
    endInSight_ = false;
    NavMesh::Impl* nav = motion_->nav();
    float nearest[3];
    const dtPolyRef ref = nav ? nav->Nearest(position, nearest) : 0;
    if (!ref) return false;
    motion_->corridor.reset(ref, nearest);
    position_ = steeringTarget_ = V(nearest);
    onMesh_ = true;
    // A failed replan here does not clear hasDestination_, so the next placement or navmesh change
    // tries the same target again.
    if (hasDestination_) Replan();
    return true;
}

void NavMeshAgent::SyncFromTransform() {
    const Transform& t = transform();
    if (t.version() == seenVersion_) return;
    seenVersion_ = t.version();
    // With updateRotation off the transform's yaw is not the agent's, so the agent keeps its own
    // heading.
    if (updateRotation) yaw_ = Wrap360(t.eulerAngles().y);
    Place(t.position());
}

void NavMeshAgent::WriteTransform() {
    Transform& t = transform();
    if (updatePosition) t.SetPosition(position_);
    if (updateRotation) t.SetRotation(rotation());
    // Read after the writes; otherwise the next tick would see them as an outside move and place
    // the agent again, losing its velocity.
    seenVersion_ = t.version();
}

// Plans from the corridor's current polygon and position to the destination snapped onto the
// navmesh. The failure exits still refresh the corners, which with hasPath_ false resets the
// steering target and remaining distance.
bool NavMeshAgent::Replan() {
    hasPath_ = false;
    status_ = NavMeshPathStatus::PathInvalid;
    NavMesh::Impl* nav = motion_->nav();
    float end[3];
    const dtPolyRef endRef = (nav && onMesh_) ? nav->Nearest(destination_, end) : 0;
    if (!endRef) {
        RefreshCorners();
        return false;
    }
    dtPathCorridor& corridor = motion_->corridor;
    std::vector<dtPolyRef> polys(kMaxPathPolys);
    int count = 0;
    const dtStatus status = nav->query->findPath(corridor.getFirstPoly(), endRef, corridor.getPos(), end, &nav->filter,
                                                 polys.data(), &count, kMaxPathPolys);
    if (dtStatusFailed(status) || count == 0) {
        RefreshCorners();
        return false;
    }
    const bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || polys[count - 1] != endRef;
    // For a partial path the end moves onto the last polygon reached, so it lies inside the
    // corridor set next.
    if (partial) nav->query->closestPointOnPoly(polys[count - 1], end, end, nullptr);
    corridor.setCorridor(end, polys.data(), count);
    // Must be set before RefreshCorners, which returns early without a path.
    hasPath_ = true;
    status_ = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    RefreshCorners();
    return true;
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    hasDestination_ = false;  // a move of the transform now must not replan to the old target
    // Takes in a move made since the last tick, so that planning starts from the new place.
    SyncFromTransform();
    if (!onMesh_ || !Finite(target)) {
        hasPath_ = false;
        status_ = NavMeshPathStatus::PathInvalid;
        RefreshCorners();
        return false;
    }
    // Replan reads destination_, so the target is stored first. On failure the old value returns
    // for destination() to report, but hasDestination_ stays false and the old trip is not
    // resumed.
    const Vector3 previous = destination_;
    destination_ = target;
    hasDestination_ = Replan();
    if (!hasDestination_) destination_ = previous;
    return hasDestination_;
}

void NavMeshAgent::ResetPath() {
    hasDestination_ = false;
    hasPath_ = false;
    // Shrinks the corridor to the polygon underfoot. The velocity is kept, so later ticks can
    // still move the agent along the surface while it brakes.
    if (onMesh_) motion_->corridor.reset(motion_->corridor.getFirstPoly(), motion_->corridor.getPos());
    RefreshCorners();
}

bool NavMeshAgent::Warp(Vector3 position) {
    // Marks earlier outside moves as seen, so that after a failed warp the next tick does not put
    // the agent back at the transform.
    seenVersion_ = transform().version();
    if (!Finite(position) || !Place(position)) return false;
    WriteTransform();
    return true;
}

void NavMeshAgent::RefreshCorners() {
    Motion& m = *motion_;
    NavMesh::Impl* nav = m.nav();
    steeringTarget_ = position_;
    remaining_ = 0;
    endInSight_ = false;
    m.lastLeg = false;
    if (!hasPath_ || !nav) return;
    float verts[kSteerCorners * 3];
    unsigned char flags[kSteerCorners];
    dtPolyRef refs[kSteerCorners];
    const int n = m.corridor.findCorners(verts, flags, refs, kSteerCorners, nav->query.get(), &nav->filter);
    // No corners are left when the agent already stands at the end, so the remaining distance
    // stays 0 and the end counts as in sight.
    if (n == 0) {
        endInSight_ = m.lastLeg = true;
        return;
    }
    Vector3 from = position_;
    for (int i = 0; i < n; ++i) {
        remaining_ += Vector3::Distance(from, V(&verts[i * 3]));
        from = V(&verts[i * 3]);
    }
    endInSight_ = (flags[n - 1] & DT_STRAIGHTPATH_END) != 0;
    // When the end lies beyond the corners looked at, the rest is counted as a straight line, so
    // the total can be shorter than the real walk.
    if (!endInSight_) remaining_ += Vector3::Distance(from, V(m.corridor.getTarget()));
    m.lastLeg = endInSight_ && n == 1;
    steeringTarget_ = V(verts);
    // Aims the shortcut at the second corner if there is one: n = 5 picks index 1, n = 1 picks
    // index 0.
    const int next = std::min(1, n - 1);
    std::copy(verts + next * 3, verts + next * 3 + 3, m.visibilityTarget);
}

void NavMeshAgent::Steer(float dt) {
    Motion& m = *motion_;
    // Not null here, because Tick calls this only while onMesh_ is set.
    NavMesh::Impl& nav = *m.nav();
    const float stop = std::max(stoppingDistance, kArriveEpsilon);
    Vector3 desired;
    if (hasPath_ && !isStopped && !(endInSight_ && remaining_ <= stop)) {
        float s = std::max(0.0f, speed);
        // The highest speed from which the agent can still stop in the distance left, sqrt(2 * a *
        // d). With acceleration 8 and 0.25 m left this is 2 m/s; at 1 m it is 4 m/s, so a speed of
        // 3.5 stays the limit.
        if (autoBraking && endInSight_)
            s = std::min(s, std::sqrt(2 * std::max(0.0f, acceleration) * std::max(0.0f, remaining_ - stoppingDistance)));
        desired = Flat(steeringTarget_ - position_).normalized() * s;
    }
    desiredVelocity_ = desired;

    // Changes the velocity by at most acceleration * dt, then turns it into a displacement. Flat
    // drops the vertical part that following the surface put into the last velocity.
    Vector3 step = Vector3::MoveTowards(Flat(velocity_), desired, std::max(0.0f, acceleration) * dt) * dt;
    // On the last straight leg the step is cut to the distance left, so a long frame cannot carry
    // the agent past its stopping point.
    if (m.lastLeg && hasPath_) step = Vector3::ClampMagnitude(step, std::max(0.0f, remaining_ - stoppingDistance));
    const Vector3 before = position_;
    if (step.sqrMagnitude() > 0) {
        const Vector3 to = position_ + step;
        // The corridor keeps the move on the navmesh, so the agent may end up elsewhere than
        // asked. The velocity below is therefore measured from the real displacement.
        if (m.corridor.movePosition(&to.x, nav.query.get(), &nav.filter)) position_ = V(m.corridor.getPos());
    }
    velocity_ = (position_ - before) / dt;

    // Without a clear wish to move the yaw is kept, as the direction of a near-zero vector is
    // meaningless.
    if (desired.sqrMagnitude() > 1e-6f) {
        // The arguments are x, then z, so yaw 0 faces +z and 90 faces +x.
        const float target = std::atan2(desired.x, desired.z) * Rad2Deg;
        const float delta = Mathf::DeltaAngle(yaw_, target);
        // At 120 degrees per second and a dt of 0.02 the agent turns at most 2.4 degrees per tick.
        const float maxTurn = std::max(0.0f, angularSpeed) * dt;
        yaw_ = Wrap360(std::fabs(delta) <= maxTurn ? target : yaw_ + std::copysign(maxTurn, delta));
    }
    // Cuts detours out of the corridor where the target corner can be reached directly, looking up
    // to 15 m ahead for a radius of 0.5. The corners are refreshed after this in Tick.
    if (hasPath_)
        m.corridor.optimizePathVisibility(m.visibilityTarget, 30 * nav.settings.agentRadius, nav.query.get(),
                                          &nav.filter);
}

void NavMeshAgent::Tick(float dt) {
    SyncFromTransform();
    // Refuses zero, negative and NaN steps, since Steer divides by dt. Outside moves were already
    // taken in above, even for such a step.
    if (!onMesh_ || !(dt > 0)) return;
    Steer(dt);
    RefreshCorners();
    WriteTransform();
}

NavMeshPath NavMeshAgent::path() const {
    NavMeshPath out;
    out.status = status_;
    NavMesh::Impl* nav = motion_->nav();
    if (!hasPath_ || !nav) return out;
    std::vector<float> verts((kMaxPathPolys + 1) * 3);
    std::vector<unsigned char> flags(kMaxPathPolys + 1);
    std::vector<dtPolyRef> refs(kMaxPathPolys + 1);
    const int n = motion_->corridor.findCorners(verts.data(), flags.data(), refs.data(), kMaxPathPolys + 1,
                                                nav->query.get(), &nav->filter);
    // The corner search leaves out the start, so the agent's position is added as the first
    // corner.
    out.corners.push_back(position_);
    for (int i = 0; i < n; ++i) out.corners.push_back(V(&verts[i * 3]));
    return out;
}

void NavMeshAgent::DeclareFields(FieldRegistry& f) {
    f.Field("speed", speed);
    f.Field("angularSpeed", angularSpeed);
    f.Field("acceleration", acceleration);
    f.Field("stoppingDistance", stoppingDistance);
    f.Field("autoBraking", autoBraking);
    f.Field("updatePosition", updatePosition);
    f.Field("updateRotation", updateRotation);
    f.Field("isStopped", isStopped);
    // These getters read the members through this when called, so the agent must outlive them.
    f.ReadOnly("destination", [this] { return FieldValue(destination_); });
    f.ReadOnly("isOnNavMesh", [this] { return FieldValue(onMesh_); });
    f.ReadOnly("hasPath", [this] { return FieldValue(hasPath_); });
    f.ReadOnly("remainingDistance", [this] { return FieldValue(remaining_); });
    f.ReadOnly("velocity", [this] { return FieldValue(velocity_); });
    f.ReadOnly("desiredVelocity", [this] { return FieldValue(desiredVelocity_); });
}

}  // namespace isles
