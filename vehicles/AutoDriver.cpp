#include "vehicles/AutoDriver.h"

#include <algorithm>
#include <cmath>

#include "aeroplane/AeroplaneController.h"
#include "common/GameManagerFace.h"
#include "common/PlayerFace.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "common/PlayerFace.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Slider.h"
#include "helicopter/HelicopterController.h"
#include "vehicles/BikeController.h"
#include "vehicles/VehicleManagerOld.h"
#include "vehicles/VehicleSetup.h"
#include "water/Floater.h"

namespace isles {
namespace {

float Bearing(Vector3 from, Vector3 to) { return std::atan2(to.x - from.x, to.z - from.z) * Rad2Deg; }

float HorizontalDistance(Vector3 a, Vector3 b) { return Vector2::Distance({a.x, a.z}, {b.x, b.z}); }

// Hits on surfaces this level are the road or a hillside, never something to steer round.
constexpr float kGroundNormal = 0.6f;
// Rays run this high above the ground, over kerbs and under a parked car's roof (m).
constexpr float kLaneHeight = 0.7f;

// The helicopter's keys, as its control panel reads them.
constexpr Key kForward = Key::W, kBack = Key::S, kLeft = Key::A, kRight = Key::D, kTurnLeft = Key::Q, kTurnRight = Key::E;

}  // namespace

bool AutoDriver::Begin() {
    GameObject& go = gameObject();
    manager_ = go.GetComponent<VehicleManagerOld>();
    if (!manager_) return false;
    heli_ = go.GetComponent<HelicopterController>();
    floater_ = go.GetComponentInChildren<Floater>(true);
    bike_ = go.GetComponent<BikeController>();
    wings_ = go.GetComponent<AeroplaneController>();
    // Boats are pushed by the flight controller too, but only seaplanes' floats leave the water.
    const bool winged = manager_->IsPlane && wings_ && (!floater_ || floater_->IsPlane);
    if (heli_) {
        Medium = AutoDriveMedium::Air;
    } else if (winged) {
        Medium = AutoDriveMedium::Wings;
        pilot_.Reset();
    } else if (floater_ && !floater_->IsCharacter) {
        Medium = AutoDriveMedium::Water;
    } else if (manager_->IsPlane) {
        return false;
    } else {
        Medium = AutoDriveMedium::Road;
        if (!manager_->TheAgent) AddAiPilot(*manager_);
        if (!targetMarker_) {
            GameObject* marker = go.scene().Create(go.name + " AutoDrive Target");
            targetMarker_ = &marker->transform();
        }
        manager_->ChaseTarget = targetMarker_;
        manager_->AutoDrive = true;
    }
    driving_ = true;
    slowFor_ = backOffLeft_ = 0;
    AvoidOffset = 0;
    probeLeft_ = 0;
    return true;
}

void AutoDriver::End() {
    if (!driving_) return;
    driving_ = false;
    if (VehicleManagerOld* m = manager_.get()) {
        m->AutoDrive = false;
        m->ChaseCar = false;
        if (m->ChaseTarget.get() == targetMarker_.get()) m->ChaseTarget = nullptr;
    }
    InputState& input = Input::state();
    input.ClearAxisOverride("Horizontal");
    input.ClearAxisOverride("Vertical");
    for (Key k : {kForward, kBack, kLeft, kRight, kTurnLeft, kTurnRight}) input.SetKey(k, false);
    if (HelicopterController* heli = heli_.get()) heli->SliderValue = 0;
    if (floater_ || wings_ || heli_)
        if (GameManagerFace* gm = GameManagerFace::Find()) {
            if (Slider* slider = gm->PlaneEngineSlider.get()) slider->SetValue(0);
            gm->HandBrake = false;
        }
    Steer = Throttle = 0;
}

void AutoDriver::OnDestroy() { End(); }

Vector3 AutoDriver::AimPoint() const {
    // On roads the pilot's path corner leads round the blocks; elsewhere the target itself.
    const VehicleManagerOld* m = manager_.get();
    const NavMeshAgent* agent = m ? m->TheAgent.get() : nullptr;
    if (Medium == AutoDriveMedium::Road && agent && agent->enabled() && agent->hasPath()) return agent->steeringTarget();
    return Target;
}

std::vector<Vector3> AutoDriver::RouteAhead() const {
    std::vector<Vector3> ahead;
    const VehicleManagerOld* m = manager_.get();
    const NavMeshAgent* agent = m ? m->TheAgent.get() : nullptr;
    if (Medium == AutoDriveMedium::Road && agent && agent->enabled() && agent->hasPath()) {
        const std::vector<Vector3> corners = agent->path().corners;
        const Vector3 aim = agent->steeringTarget();
        size_t from = 0;
        for (size_t i = 0; i < corners.size(); ++i)
            if (Vector3::Distance(corners[i], aim) < 0.5f) from = i;
        ahead.assign(corners.begin() + static_cast<std::ptrdiff_t>(std::min(from, corners.size())), corners.end());
    }
    if (ahead.empty() || HorizontalDistance(ahead.back(), Target) > 3) ahead.push_back(Target);
    if (HasNextTarget) ahead.push_back(NextTarget);
    return ahead;
}

float AutoDriver::AllowedSpeed() const {
    const std::vector<Vector3> ahead = RouteAhead();
    Vector3 from = transform().position();
    float along = 0, allowed = Medium == AutoDriveMedium::Water ? settings.boatTopSpeed : 1e9f;
    const float share = bike_ ? settings.bikeCornerShare : 1.f;
    if (HorizontalDistance(from, Target) < settings.approachDistance && std::fabs(HeadingError) > settings.approachAngle)
        allowed = settings.hairpinSpeed * share;
    for (size_t i = 0; i + 1 < ahead.size() && i < 5; ++i) {
        along += HorizontalDistance(from, ahead[i]);
        const float turn = std::fabs(Mathf::DeltaAngle(Bearing(from, ahead[i]), Bearing(ahead[i], ahead[i + 1])));
        if (turn > settings.gentleAngle) {
            const float k = Mathf::Clamp01((turn - settings.gentleAngle) / (120 - settings.gentleAngle));
            const float corner = Mathf::Lerp(settings.gentleCornerSpeed, settings.hairpinSpeed, k) * share;
            allowed = std::min(allowed, std::sqrt(corner * corner + 2 * settings.braking * along));
        }
        from = ahead[i];
    }
    return allowed;
}

bool AutoDriver::LaneClear(Vector3 nose, Vector3 to) const {
    Vector3 dir = to - nose;
    const float length = dir.magnitude();
    if (length < 0.1f) return true;
    dir = dir * (1 / length);
    const Vector3 side = Vector3::Cross(Vector3::up(), dir).normalized() * settings.halfWidth;
    for (float k : {-1.f, 0.f, 1.f})
        for (const RaycastHit& hit : Physics::RaycastAll(nose + side * k, dir, length, Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore)) {
            if (hit.normal.y > kGroundNormal || !hit.collider) continue;
            const GameObject& go = hit.collider->gameObject();
            if (go.GetComponentInParent<VehicleManagerOld>() == manager_.get() || go.GetComponentInParent<PlayerFace>()) continue;
            return false;
        }
    // A bank beside the road is no lane either: the ground along it must stay drivable.
    for (float d = settings.slopeStep; d <= length; d += settings.slopeStep)
        for (const RaycastHit& hit : Physics::RaycastAll(nose + dir * d + Vector3{0, 3, 0}, Vector3::down(), 6, Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore)) {
            if (!hit.collider || hit.collider->attachedRigidbody()) continue;
            if (hit.normal.y < std::cos(settings.steepestSlope * Deg2Rad)) return false;
        }
    return true;
}

float AutoDriver::SharpestKink(Vector3 nose, Vector3 to) const {
    Vector3 dir = to - nose;
    dir.y = 0;
    const float length = dir.magnitude();
    if (length < settings.slopeStep) return 0;
    dir = dir * (1 / length);
    float sharpest = 0, lastGrade = 0;
    bool first = true;
    Vector3 last = nose;
    for (float d = 0; d <= length; d += settings.slopeStep) {
        // The lowest fixed surface is the ground; lamp posts and roofs stand on it.
        float ground = Mathf::Infinity;
        Vector3 point;
        for (const RaycastHit& hit : Physics::RaycastAll(nose + dir * d + Vector3{0, 4, 0}, Vector3::down(), 12, Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore))
            if (hit.collider && !hit.collider->attachedRigidbody() && hit.point.y < ground) ground = hit.point.y, point = hit.point;
        if (ground == Mathf::Infinity) continue;
        if (d > 0) {
            const float grade = std::atan2(point.y - last.y, HorizontalDistance(point, last)) * Rad2Deg;
            if (!first) sharpest = std::max(sharpest, std::fabs(grade - lastGrade));
            lastGrade = grade;
            first = false;
        }
        last = point;
    }
    return sharpest;
}

Vector3 AutoDriver::LineAim(const CourseLine& line, float speed) {
    const Vector3 here = transform().position();
    const float along = line.Project(here);
    const float ahead = along + Mathf::Clamp(speed * settings.lookAheadTime, settings.minLookAhead, settings.maxLookAhead);
    // A checkpoint missed is driven back to.
    if (along > line.AlongOf(1) + settings.overshoot) return Target;
    // Past the finish the last leg runs on, so the bot never turns back for a point it overshot.
    Vector3 aim = ahead <= line.length() ? line.PointAt(ahead) : line.PointAt(line.length()) + line.DirectionAt(line.length()) * (ahead - line.length());

    // The lane to the aim, then lanes ever further aside; the first clear one is taken, so the
    // bot swings back onto the line as soon as it is free.
    // Lanes are probed at a height over the ground, whatever the vehicle's own origin.
    Vector3 nose = here + Vector3{0, kLaneHeight, 0};
    RaycastHit ground;
    if (Physics::Raycast(here + Vector3{0, 2, 0}, Vector3::down(), ground, 6, Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore) &&
        !ground.collider->attachedRigidbody())
        nose.y = ground.point.y + kLaneHeight;
    Vector3 toAim = aim - here;
    toAim.y = 0;
    const Vector3 right = Vector3::Cross(Vector3::up(), toAim).normalized();
    // Probing stops a little past the coming bend, short of the walls beyond its corner.
    const float toBend = std::max(line.AlongOf(1) - along, 0.f) + settings.avoidRange;
    const float reach = std::min(settings.avoidRange + std::max(speed, 0.f) * settings.avoidTime, toBend);
    const Vector3 lane = toAim.normalized() * reach + Vector3{0, aim.y - here.y, 0} * (reach / std::max(toAim.magnitude(), 0.1f));
    // The way ahead is probed a few times a second; between probes the last verdict holds.
    probeLeft_ -= Time::deltaTime();
    if (probeLeft_ > 0) return aim + right * AvoidOffset;
    probeLeft_ = settings.probeInterval;
    AvoidOffset = 0;
    laneBlocked_ = false;
    kinked_ = SharpestKink(nose, nose + lane) > settings.sharpestKink;
    if (!LaneClear(nose, nose + lane)) {
        bool found = false;
        for (float step = settings.avoidStep; step <= settings.avoidWidth + 1e-3f && !found; step += settings.avoidStep)
            for (float side : {1.f, -1.f}) {
                const float offset = step * side;
                // A lane beside the line runs alongside it, from where the swerve would be done.
                const Vector3 from = nose + lane.normalized() * settings.avoidStep * 2 + right * offset;
                if (!LaneClear(from, nose + lane + right * offset)) continue;
                AvoidOffset = offset;
                found = true;
                break;
            }
        laneBlocked_ = !found;
    }
    return aim + right * AvoidOffset;
}

float AutoDriver::LineSpeed(const CourseLine& line, float along) const {
    const float share = bike_ ? settings.bikeCornerShare : 1.f;
    float allowed = 1e9f;
    for (const CourseCorner& c : line.corners()) {
        if (c.along < along) continue;
        const float room = std::max(c.along - along - settings.brakeMargin, 0.f);
        const float corner = CourseLine::CornerSpeed(c.turn, settings.checkpointReach, settings.cornerGrip * share);
        allowed = std::min(allowed, std::sqrt(corner * corner + 2 * settings.braking * share * room));
    }
    return allowed;
}

void AutoDriver::SetControls(float steer, float throttle) {
    Steer = Mathf::Clamp(steer, -1.f, 1.f);
    Throttle = Mathf::Clamp(throttle, -1.f, 1.f);
    InputState& input = Input::state();
    input.SetAxisOverride("Horizontal", Steer);
    input.SetAxisOverride("Vertical", Throttle);
}

void AutoDriver::Update() {
    if (!driving_) return;
    if (targetMarker_) targetMarker_->SetPosition(Target);
    if (!HasTarget) {
        SetControls(0, 0);
        return;
    }
    const float dt = Time::deltaTime();
    if (Medium == AutoDriveMedium::Air)
        FlyHelicopter(dt);
    else if (Medium == AutoDriveMedium::Wings)
        FlyWings(dt);
    else
        DriveOnGround(dt);
}

void AutoDriver::DriveOnGround(float dt) {
    const Transform& t = transform();
    const Vector3 here = t.position();
    const Rigidbody* body = manager_ ? manager_->rbdy.get() : nullptr;
    const float speed = body ? Vector3::Dot(body->velocity, t.forward()) : 0;
    const bool onLine = Medium == AutoDriveMedium::Road && Line.size() >= 2;
    const CourseLine line = onLine ? CourseLine(Line) : CourseLine();
    const Vector3 aim = onLine ? LineAim(line, speed) : AimPoint();
    HeadingError = Mathf::DeltaAngle(t.eulerAngles().y, Bearing(here, aim));

    // A fallen rider gets back up the way the restart button does it.
    if (BikeController* bike = bike_.get(); bike && bike->crashed) {
        bike->RestartRequested = true;
        slowFor_ = backOffLeft_ = 0;
        return;
    }
    if (backOffLeft_ > 0) {
        // Backing off an obstacle: reverse with the wheels turned the other way.
        backOffLeft_ -= dt;
        SetControls(HeadingError > 0 ? -1.f : 1.f, -1);
        return;
    }
    slowFor_ = std::fabs(speed) < settings.stuckSpeed ? slowFor_ + dt : 0;
    if (slowFor_ > settings.stuckTime) {
        slowFor_ = 0;
        backOffLeft_ = settings.backOffTime;
    }
    SpeedLimit = onLine ? LineSpeed(line, line.Project(here)) : AllowedSpeed();
    if (onLine) SpeedLimit = std::min(SpeedLimit, bike_ ? settings.bikeTopSpeed : settings.carTopSpeed);
    if (onLine && kinked_) SpeedLimit = std::min(SpeedLimit, settings.kinkSpeed);
    if (onLine && (AvoidOffset != 0 || laneBlocked_)) SpeedLimit = std::min(SpeedLimit, laneBlocked_ ? settings.hairpinSpeed : settings.avoidSpeed);
    // Turning back for a missed checkpoint goes at a hairpin's pace.
    if (onLine && aim == Target && std::fabs(HeadingError) > settings.approachAngle)
        SpeedLimit = std::min(SpeedLimit, settings.hairpinSpeed * (bike_ ? settings.bikeCornerShare : 1.f));
    float throttle = 1;
    if (speed > SpeedLimit + 1) throttle = -1;
    else if (speed > SpeedLimit) throttle = 0;
    else if (std::fabs(HeadingError) > settings.cornerAngle && speed > settings.cornerSpeed) throttle = settings.cornerThrottle;
    // The AI driver's rule: an obstacle seen by the front probes halves the throttle.
    if (manager_ && manager_->IsReverse) throttle *= 0.5f;
    float steer = HeadingError / settings.fullLockAngle;
    if (const BikeController* bike = bike_.get(); bike && onLine) {
        // A bike's bars turn less the faster it goes: steer for the wheel angle that reaches the aim.
        const float reach = std::max(HorizontalDistance(here, aim), 1.f);
        const float wheel = std::atan(2 * settings.bikeWheelbase * std::sin(HeadingError * Deg2Rad) / reach) * Rad2Deg;
        const float pursuit = std::fabs(HeadingError) > 90 ? 1.f : std::fabs(wheel) / std::max(bike->tempMaxWheelAngle, 1.f);
        steer = std::copysign(std::max(pursuit, std::fabs(steer)), HeadingError);
    }
    if (Medium == AutoDriveMedium::Water) {
        // A target inside the turning circle would be circled for ever: run on straight until
        // the turn can reach it.
        const float radius = std::max(speed, 1.f) / settings.boatTurnRate;
        const float away = HorizontalDistance(here, Target);
        if (away < 2 * radius * std::sin(std::min(std::fabs(HeadingError), 90.f) * Deg2Rad)) steer = 0;
        if (std::fabs(HeadingError) > settings.gentleAngle) SpeedLimit = std::min(SpeedLimit, settings.hairpinSpeed);
    }
    SetControls(steer, throttle);
    if (Medium == AutoDriveMedium::Water) DriveBoat(speed);
}

void AutoDriver::DriveBoat(float speed) {
    // The lever only ever builds the engine power; the hand brake drags the hull down to a
    // corner's speed.
    GameManagerFace* gm = GameManagerFace::Find();
    if (!gm) return;
    if (Slider* slider = gm->PlaneEngineSlider.get()) slider->SetValue(Mathf::Clamp((SpeedLimit - speed) * 0.3f, 0.f, 1.f));
    gm->HandBrake = speed > SpeedLimit + 2;
}

void AutoDriver::FlyHelicopter(float dt) {
    (void)dt;
    HelicopterController* heli = heli_.get();
    Rigidbody* body = heli ? heli->HelicopterModel.get() : nullptr;
    if (!heli || !body) return;
    const Transform& t = transform();
    const Vector3 here = t.position();
    const Vector3 aim = Target - SeatOffset();
    const float away = HorizontalDistance(here, aim);
    HeadingError = Mathf::DeltaAngle(t.eulerAngles().y, Bearing(here, aim));
    const Vector3 flat{aim.x - here.x, 0, aim.z - here.z};
    const Vector3 way = away > 0.1f ? flat / away : Vector3{t.forward().x, 0, t.forward().z}.normalized();

    // Straight at the checkpoint's height, kept clear of the roofs and ground on the way there.
    float ground = GroundUnder(here);
    for (float along : {15.f, 30.f, 50.f})
        if (along < away + 10) ground = std::max(ground, GroundUnder(here + way * along));
    const float clear = ground + settings.cruiseClearance;
    const float wanted = std::max(aim.y, clear);
    const float climb = Mathf::Clamp((wanted - here.y) * settings.climbGain, -settings.maxClimb, settings.maxClimb);
    // The collective is the throttle lever when the HUD has one: the helicopter reads it every step.
    heli->SliderValue = Mathf::Clamp((climb - body->velocity.y) * 0.5f, -1.f, 1.f);
    if (GameManagerFace* gm = GameManagerFace::Find())
        if (Slider* slider = gm->PlaneEngineSlider.get()) slider->SetValue(heli->SliderValue);

    // The tilt answers late: far out, steer from where the helicopter will be by then.
    const Vector3 flight{body->velocity.x, 0, body->velocity.z};
    const Vector3 soon = here + flight * settings.heliLag;
    const float soonAway = HorizontalDistance(soon, aim);
    const Vector3 lead = away > 2 * flight.magnitude() * settings.heliLag && soonAway > 0.1f
                             ? Vector3{aim.x - soon.x, 0, aim.z - soon.z} / soonAway
                             : way;
    // Flat out while the flight passes close by the target; else slow down to come in to it.
    const float speed2 = Vector3::Dot(flight, flight);
    const float when = speed2 > 1 ? Vector3::Dot(flat, flight) / speed2 : 0.f;
    const float miss = when > 0 ? (flat - flight * when).magnitude() : away;
    const float speed = miss < settings.heliMiss ? settings.heliTopSpeed : Mathf::Clamp(away * 0.5f, 3.f, settings.heliTopSpeed);
    // The keys walk the steering state toward the tilt that gives the acceleration wanted:
    // forward and back, and sideways to take out any drift across the line. The tail rotor
    // turns the nose the way the flight should go.
    const bool clearAhead = here.y > clear - 6;
    const Vector3 accel = (lead * speed - flight) * settings.heliResponse;
    const Vector3 forward = Vector3{t.forward().x, 0, t.forward().z}.normalized();
    const Vector3 right = Vector3{t.right().x, 0, t.right().z}.normalized();
    const float ahead = clearAhead ? Mathf::Clamp(Vector3::Dot(accel, forward) / settings.heliForwardAccel, -1.f, 1.f) : 0.f;
    const float across = clearAhead ? Mathf::Clamp(Vector3::Dot(accel, right) / settings.heliSideAccel, -1.f, 1.f) : 0.f;
    const float turn = Mathf::DeltaAngle(t.eulerAngles().y, Bearing(Vector3::zero(), lead));
    InputState& input = Input::state();
    constexpr float kBand = 0.05f;
    input.SetKey(kForward, heli->hMove.y < ahead - kBand);
    input.SetKey(kBack, heli->hMove.y > ahead + kBand);
    input.SetKey(kRight, heli->hMove.x < across - kBand);
    input.SetKey(kLeft, heli->hMove.x > across + kBand);
    input.SetKey(kTurnRight, turn > 4);
    input.SetKey(kTurnLeft, turn < -4);
    Steer = across;
    Throttle = ahead;
}

Vector3 AutoDriver::SeatOffset() const {
    const PlayerFace* rider = manager_ ? manager_->TheP.get() : nullptr;
    return rider ? rider->transform().position() - transform().position() : Vector3::zero();
}

float AutoDriver::GroundUnder(Vector3 point) const {
    float top = 0;
    const Rigidbody* own = manager_ ? manager_->rbdy.get() : nullptr;
    for (const RaycastHit& hit : Physics::RaycastAll({point.x, point.y + 400, point.z}, Vector3::down(), 3000,
                                                      Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore))
        if (!own || hit.rigidbody != own) top = std::max(top, hit.point.y);
    return top;
}

void AutoDriver::FlyWings(float dt) {
    AeroplaneController* wings = wings_.get();
    const Rigidbody* body = manager_ ? manager_->rbdy.get() : nullptr;
    if (!wings || !body) return;
    const Transform& t = transform();
    FlightState state;
    state.position = t.position();
    state.velocity = body->velocity;
    state.forward = t.forward();
    state.levelLiftSpeed = wings->LevelLiftSpeed;
    state.groundBelow = GroundUnder(state.position);
    const Vector3 flat{body->velocity.x, 0, body->velocity.z};
    state.groundAhead = GroundUnder(state.position + flat * pilot_.settings.lookAhead);
    const Vector3 seat = SeatOffset();
    state.target = Target - seat;
    state.hasNext = HasNextTarget;
    state.next = NextTarget - seat;
    const FlightControls c = pilot_.Fly(state, dt);
    HeadingError = c.headingError;
    TakingOff = c.takingOff;
    SetControls(c.roll, c.pitch);
    if (GameManagerFace* gm = GameManagerFace::Find()) {
        if (Slider* slider = gm->PlaneEngineSlider.get()) slider->SetValue(c.throttle);
        gm->HandBrake = c.airBrakes;
    }
    Throttle = c.throttle;
}

void AutoDriver::DeclareFields(FieldRegistry& f) {
    f.Field("Target", Target);
    f.Field("HasTarget", HasTarget);
    f.ReadOnly("Driving", [this] { return FieldValue(driving_); });
    f.ReadOnly("Steer", [this] { return FieldValue(Steer); });
    f.ReadOnly("Throttle", [this] { return FieldValue(Throttle); });
    f.ReadOnly("HeadingError", [this] { return FieldValue(HeadingError); });
    f.ReadOnly("SpeedLimit", [this] { return FieldValue(SpeedLimit); });
    f.ReadOnly("AvoidOffset", [this] { return FieldValue(AvoidOffset); });
    f.ReadOnly("TakingOff", [this] { return FieldValue(TakingOff); });
}

}  // namespace isles
