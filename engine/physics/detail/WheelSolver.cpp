#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/WorldImpl.h"
#include "engine/scene/GameObject.h"

namespace isles::detail {
namespace {

float Sign(float v) { return v > 0 ? 1.f : (v < 0 ? -1.f : 0.f); }

/// Moves a spin toward zero by at most `delta`, never past it.
float Decelerate(float omega, float delta) { return std::fabs(omega) <= delta ? 0.f : omega - Sign(omega) * delta; }

}  // namespace

bool WorldImpl::MovingObjectNear(Vector3 from, Vector3 to, const BodyRec* own) const {
    // Whatever moves, or has just stopped, stays in the broadphase's first set for a few steps;
    // the rest is static or asleep and cannot arrive in a ray's way unseen.
    struct Finder final : btDbvt::ICollide {
        const BodyRec* own = nullptr;
        bool found = false;
        void Process(const btDbvtNode* leaf) override {
            const auto* proxy = static_cast<const btDbvtProxy*>(leaf->data);
            const ObjectTag* tag = TagOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            if (tag && tag->body == own) return;
            if (tag && tag->collider && tag->collider->trigger) return;
            found = true;
        }
    } finder;
    finder.own = own;
    btVector3 lo = ToBt(from), hi = lo;
    lo.setMin(ToBt(to));
    hi.setMax(ToBt(to));
    const btDbvt& moving = static_cast<const btDbvtBroadphase&>(*broadphase_).m_sets[0];
    moving.collideTV(moving.m_root, btDbvtVolume::FromMM(lo, hi), finder);
    return finder.found;
}

bool WorldImpl::WheelRaycast(WheelRec& rec, const BodyRec& body, Vector3 from, Vector3 direction, float length, uint32_t mask,
                             RaycastHit* hit) {
    // A sleeping car keeps its wheels' rays while the statics stay put and nothing moving comes near:
    // the cast would meet the same ground again.
    WheelRay& ray = rec.ray;
    if (ray.kept && !body.body->isActive() && ray.from == from && ray.direction == direction && ray.length == length &&
        ray.mask == mask && ray.staticsVersion == staticsVersion_ && !MovingObjectNear(from, from + direction * length, &body)) {
        *hit = ray.hit;
        return true;
    }
    const bool grounded = Raycast(from, direction, hit, length, mask, QueryTriggerInteraction::Ignore, &body);
    ray.kept = grounded && !hit->rigidbody;
    if (ray.kept) {
        ray.from = from;
        ray.direction = direction;
        ray.length = length;
        ray.mask = mask;
        ray.staticsVersion = staticsVersion_;
        ray.hit = *hit;
    }
    return grounded;
}

void WorldImpl::SimulateWheels(float dt) {
    if (wheels_.empty() || dt <= 0) return;
    std::erase_if(wheels_, [](const WheelRec& r) { return !r.ref; });
    std::unordered_map<BodyRec*, int> perBody;
    std::vector<BodyRec*> owners(wheels_.size(), nullptr);
    for (size_t i = 0; i < wheels_.size(); ++i) {
        Rigidbody* rb = wheels_[i].wheel->attachedRigidbody();
        BodyRec* b = rb ? rb->rec_ : nullptr;
        if (b && b->inWorld) {
            owners[i] = b;
            ++perBody[b];
        }
    }
    for (size_t i = 0; i < wheels_.size(); ++i) {
        WheelCollider& w = *wheels_[i].wheel;
        const WheelSettings& tune = w.settings;
        BodyRec* b = owners[i];
        const float r = std::max(w.radius, 0.01f);
        const float travel = std::max(tune.suspensionDistance, 0.f);
        const float inertia = std::max(0.5f * std::max(tune.mass, 0.01f) * r * r, 1e-3f);
        auto spinFreely = [&] {
            w.omega_ += w.motorTorque / inertia * dt;
            w.omega_ = Decelerate(w.omega_, (std::max(w.brakeTorque, 0.f) + tune.wheelDampingRate * std::fabs(w.omega_)) / inertia * dt);
        };
        auto finish = [&] {
            w.rpm_ = w.omega_ * 60.f / (2 * Mathf::PI);
            w.spinAngle_ = std::fmod(w.spinAngle_ + w.omega_ * Rad2Deg * dt, 360.f);
        };
        if (!b) {
            w.grounded_ = false;
            w.hitCollider_ = nullptr;
            spinFreely();
            finish();
            continue;
        }
        btRigidBody& body = *b->body;
        w.sprungMass_ = b->rb->mass / float(perBody[b]);
        const Transform& t = w.transform();
        const Vector3 up = t.up();
        const Vector3 hard = t.TransformPoint(w.center);
        RaycastHit hit;
        bool grounded = WheelRaycast(wheels_[i], *b, hard, -up, travel + r, CollisionMask(w.gameObject().layer), &hit);
        if (!grounded) {
            w.grounded_ = false;
            w.hitCollider_ = nullptr;
            w.compression_ = 0;
            spinFreely();
            finish();
            continue;
        }
        const float compression = Mathf::Clamp(travel - (hit.distance - r), 0.f, travel);
        const float gUp = std::max(0.f, Vector3::Dot(-gravity_, up));
        const JointSpring& s = tune.suspensionSpring;
        const Vector3 n = hit.normal;
        Vector3 forward = Vector3::ProjectOnPlane(Quaternion::AngleAxis(w.steerAngle, up) * t.forward(), n).normalized();
        if (forward == Vector3{}) forward = Vector3::ProjectOnPlane(t.forward(), n).normalized();
        const Vector3 side = Vector3::Cross(n, forward).normalized();
        const btVector3 comWorld = body.getCenterOfMassPosition();
        const btVector3 arm = ToBt(hit.point) - comWorld;
        Vector3 velocity = FromBt(body.getVelocityInLocalPoint(arm));
        btRigidBody* ground = nullptr;
        if (hit.rigidbody && hit.rigidbody->rec_ && hit.rigidbody->rec_->inWorld) {
            ground = hit.rigidbody->rec_->body.get();
            velocity -= FromBt(ground->getVelocityInLocalPoint(ToBt(hit.point) - ground->getCenterOfMassPosition()));
        }
        const float vf = Vector3::Dot(velocity, forward);
        const float vs = Vector3::Dot(velocity, side);
        const float wheelsOnBody = float(perBody[b]);

        // Suspension: the damper acts on the present compression speed, no more than would stop it
        // within the step, so stiff dampers on light bodies stay stable.
        const float compressionSpeed = -Vector3::Dot(velocity, up);
        const float upDenominator = body.computeImpulseDenominator(ToBt(hit.point), ToBt(up));
        const float upMass = upDenominator > 0 ? 1.f / (upDenominator * wheelsOnBody) : 0.f;
        const float damperLimit = upMass * std::fabs(compressionSpeed) / dt;
        const float damping = Mathf::Clamp(s.damper * compressionSpeed, -damperLimit, damperLimit);
        const float load = std::max(w.sprungMass_ * gUp + s.spring * (compression - s.targetPosition * travel) + damping, 0.f);

        // A brake that can stop the wheel within the step holds it: the tyre then grips like a locked wheel.
        w.omega_ += w.motorTorque / inertia * dt;
        const float brakeDelta = (std::max(w.brakeTorque, 0.f) + tune.wheelDampingRate * std::fabs(w.omega_)) / inertia * dt;
        const bool held = w.brakeTorque > 0 && std::fabs(w.omega_) <= brakeDelta;
        w.omega_ = held ? 0.f : Decelerate(w.omega_, brakeDelta);
        const float rim = w.omega_ * r;
        const float reference = std::max(std::fabs(vf), 1.f);
        const float forwardSlip = (rim - vf) / reference;
        const float sidewaysSlip = std::atan2(vs, reference);
        float fx = Sign(rim - vf) * tune.forwardFriction.Evaluate(std::fabs(forwardSlip)) * load;
        float fy = -Sign(vs) * tune.sidewaysFriction.Evaluate(std::fabs(sidewaysSlip)) * load;
        const float grip = load * std::max(tune.forwardFriction.extremumValue * tune.forwardFriction.stiffness,
                                           tune.sidewaysFriction.extremumValue * tune.sidewaysFriction.stiffness);
        const float magnitude = std::hypot(fx, fy);
        if (magnitude > grip && magnitude > 0) {
            fx *= grip / magnitude;
            fy *= grip / magnitude;
        }
        // At most half of what would bring the tyre to rolling without slip within this step (the wheels
        // share the body's effective mass at the contact, turning included): slip decays instead of ringing.
        const btVector3 levelPoint = comWorld + (ToBt(hit.point) - comWorld) - ToBt(up) * (ToBt(hit.point) - comWorld).dot(ToBt(up));
        auto effectiveMass = [&](const Vector3& dir) {
            float denominator = body.computeImpulseDenominator(levelPoint, ToBt(dir));
            return denominator > 0 ? 0.5f / (denominator * wheelsOnBody) : 0.f;
        };
        const float massX = effectiveMass(forward), massY = effectiveMass(side);
        const float spinCompliance = held ? 0.f : r * r / inertia;
        const float stopX = massX > 0 ? std::fabs(rim - vf) / (spinCompliance + 1.f / massX) / dt : 0.f;
        const float stopY = massY * std::fabs(vs) / dt;
        fx = Mathf::Clamp(fx, -stopX, stopX);
        fy = Mathf::Clamp(fy, -stopY, stopY);
        if (!held) w.omega_ -= fx * r / inertia * dt;

        const Vector3 suspension = up * load, tyre = forward * fx + side * fy;
        const Vector3 force = suspension + tyre;
        // A parked body may fall asleep under its wheels; only drive wakes it.
        if (!body.isActive() && w.motorTorque != 0) body.activate(true);
        if (body.isActive()) {
            // Tyre forces act level with the centre of mass: grip turns the body about its up axis but
            // neither rolls nor pitches it, which keeps the explicit tyre model from ringing.
            const btVector3 upBt = ToBt(up);
            const btVector3 level = arm - upBt * arm.dot(upBt);
            body.applyForce(ToBt(suspension), arm);
            body.applyForce(ToBt(tyre), level);
            if (ground && !ground->isStaticOrKinematicObject()) {
                ground->activate(true);
                ground->applyForce(ToBt(-force), ToBt(hit.point) - ground->getCenterOfMassPosition());
            }
        }
        w.grounded_ = true;
        w.compression_ = compression;
        w.hitCollider_ = Ref<Collider>(hit.collider);
        w.hit_.point = hit.point;
        w.hit_.normal = n;
        w.hit_.forwardDir = forward;
        w.hit_.sidewaysDir = side;
        w.hit_.force = load;
        w.hit_.forwardSlip = forwardSlip;
        w.hit_.sidewaysSlip = sidewaysSlip;
        finish();
    }
}

}  // namespace isles::detail
