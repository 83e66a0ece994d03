/*
 * Builds the procedural character clips as functions of a phase t that completes its motion from 0
 * to 1. A sampler fills a BodyStance, in degrees and hips heights, and Apply turns it into the
 * HumanPose the caller passed. Looping clips compute their stance from sines of t, while the jump
 * and the two get-ups ease between key tables and the shot runs a single kick curve over the
 * pistol aim. Each accessor wraps its sampler in one shared immutable clip, and Find looks through
 * those same clips by name.
 */
#include "engine/anim/ClipLibrary.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "engine/anim/BodyStance.h"

namespace isles {
namespace {
using Leg = BodyStance::Leg;
using Arm = BodyStance::Arm;
// One full turn in radians. The loops use sines of whole multiples of kTau * t, so t = 0 and t = 1
// give the same stance and the wrap shows no jump.
constexpr float kTau = 2 * Mathf::PI;

// One row of a key table. Rows must be in ascending t, because SampleKeys stops at the first key
// that is not before the requested time.
struct Key {
    float t;
    BodyStance stance;
};

// Eases between key stances so one-shot clips start and settle without jerks.
void SampleKeys(std::span<const Key> keys, float t, HumanPose& out) {
    // Finds the segment that ends at key i. The table needs at least two keys, since keys[i - 1]
    // and keys[i] are both read. With the jump table and t = 0.5, i stops at the 0.62 key, so the
    // blend runs from 0.35 to 0.62 and is 0.15 / 0.27, about 0.56, before easing. Past the last
    // key the final segment stays selected.
    size_t i = 1;
    while (i + 1 < keys.size() && keys[i].t < t) ++i;
    const Key& a = keys[i - 1];
    const Key& b = keys[i];
    // The easing is flat at both ends of a segment, so the motion comes to rest at every key, not
    // just at the first and last.
    float u = Mathf::SmoothStep(0, 1, Mathf::InverseLerp(a.t, b.t, t));
    BodyStance::Lerp(a.stance, b.stance, u).Apply(out);
}

// The lambda copies only the span, not the keys, so the table must outlive the clip. The tables
// here qualify because they have static storage.
AnimationClip::Sampler Keyed(std::span<const Key> keys) {
    return [keys](float t, HumanPose& out) { SampleKeys(keys, t, out); };
}

ClipLibrary::ClipRef Make(const char* name, float length, bool loop, AnimationClip::Sampler sampler) {
    return std::make_shared<const AnimationClip>(name, length, loop, std::move(sampler));
}

const Arm kRelaxedArm{.pitch = 2, .spread = 6, .elbow = 10};
// Shared neutral stance, used as the base of the idle and as the end key of the one-shot tables.
// It must stay defined after kRelaxedArm and before those tables, which copy it during
// initialisation in order of definition.
const BodyStance kStand{.leftLeg = {.knee = 3}, .rightLeg = {.knee = 3}, .leftArm = kRelaxedArm, .rightArm = kRelaxedArm};

void SampleIdle(float t, HumanPose& out) {
    // The weight shift runs once per cycle on s and the breathing twice on s2.
    float s = std::sin(kTau * t), s2 = std::sin(2 * kTau * t);
    BodyStance b = kStand;
    // Keeps the hips between 0.010 and 0.002 hips heights below rest, so the slightly bent legs
    // are never asked to stretch past it.
    b.hipsOffset.y = -0.006f + 0.004f * s2;
    b.hipsRoll = 1.5f * s;
    // Leans the spine against the hips roll, so at the peak 1.5 degrees of hips roll is countered
    // by 1 degree and the upper body stays nearly upright.
    b.spineRoll = -1.f * s;
    b.spinePitch = 2;
    b.chestPitch = 1.5f * s2;
    // The one radian phase shift keeps the head from turning in step with the weight shift, and
    // the loop still closes.
    b.headYaw = 5 * std::sin(kTau * t + 1.f);
    b.leftLeg.spread = b.rightLeg.spread = 3;
    b.leftArm.elbow = b.rightArm.elbow = 10 + 2 * s2;
    b.Apply(out);
}

// Gait shared by walk and run: phase 0.25 has the left leg forward and the right leg back.
struct Gait {
    // Angles are in degrees; bob and sink are in hips heights. The swings are added to their bases
    // only during part of the cycle, so a base is the smallest bend of that joint.
    float leg, kneeBase, kneeSwing, foot, arm, elbowBase, elbowSwing, armSpread, bob, sink, lean, twist, headPitch;
};

// Derives both sides from one sine, with the right side using the opposite sign, so the legs stay
// half a cycle apart and each arm swings against the leg on its side.
void SampleGait(const Gait& g, float t, HumanPose& out) {
    float p = kTau * t, s = std::sin(p), c = std::cos(p);
    BodyStance b;
    // The hips are highest at phases 0 and 0.5, when the legs pass each other, and lowest at 0.25
    // and 0.75, when they are spread. Walk moves between 0 and -0.04, run between -0.03 and -0.11;
    // a sink smaller than bob would lift the hips above rest.
    b.hipsOffset.y = g.bob * std::cos(2 * p) - g.sink;
    b.hipsYaw = g.twist * s;
    b.hipsRoll = 0.3f * g.twist * std::sin(2 * p);
    b.spinePitch = g.lean;
    // The chest turns against the hips and by more than they do: at phase 0.25 the walk has the
    // hips at 6 degrees and the chest at -8.4.
    b.chestYaw = -1.4f * g.twist * s;
    b.headPitch = g.headPitch;
    // A leg swings forward while cos > 0; its knee folds during that swing.
    b.leftLeg = {.pitch = g.leg * s, .spread = 2, .knee = g.kneeBase + g.kneeSwing * std::max(0.f, c), .foot = g.foot * s};
    b.rightLeg = {.pitch = -g.leg * s, .spread = 2, .knee = g.kneeBase + g.kneeSwing * std::max(0.f, -c), .foot = -g.foot * s};
    // The elbow folds further only while its own arm is in front, which for the left arm is when s
    // is negative. In the walk it goes from 12 to at most 24 degrees.
    b.leftArm = {.pitch = -g.arm * s, .spread = g.armSpread, .elbow = g.elbowBase + g.elbowSwing * std::max(0.f, -s)};
    b.rightArm = {.pitch = g.arm * s, .spread = g.armSpread, .elbow = g.elbowBase + g.elbowSwing * std::max(0.f, s)};
    b.Apply(out);
}

// The values are positional and all floats, so reordering the fields of Gait would still compile
// and silently change both gaits.
constexpr Gait kWalk{25, 5, 35, 10, 20, 12, 12, 6, 0.02f, 0.02f, 4, 6, -2};
constexpr Gait kRun{45, 20, 75, 15, 40, 80, 15, 10, 0.04f, 0.07f, 12, 8, -8};

// Fields a key leaves out are 0, not carried over from the previous key. Limb lists are
// positional: pitch, spread, knee or elbow, foot or wrist. No key raises the hips above rest
// height, so the clip itself gives no upward travel.
const std::array<Key, 6> kJumpKeys{{
    {0.f, kStand},
    {0.15f, {.hipsOffset = {0, -0.16f, 0}, .spinePitch = 22, .headPitch = -15,
             .leftLeg = {35, 3, 70, 0}, .rightLeg = {35, 3, 70, 0},
             .leftArm = {-35, 10, 15, 0}, .rightArm = {-35, 10, 15, 0}}},
    {0.35f, {.spinePitch = -4, .headPitch = -8, .leftLeg = {0, 2, 5, -25}, .rightLeg = {0, 2, 5, -25},
             .leftArm = {150, 15, 10, 0}, .rightArm = {150, 15, 10, 0}}},
    {0.62f, {.spinePitch = 10, .leftLeg = {50, 6, 75, 0}, .rightLeg = {40, 6, 80, 0},
             .leftArm = {100, 30, 30, 0}, .rightArm = {100, 30, 30, 0}}},
    {0.85f, {.hipsOffset = {0, -0.08f, 0}, .spinePitch = 12, .leftLeg = {28, 4, 35, 5}, .rightLeg = {28, 4, 35, 5},
             .leftArm = {40, 30, 20, 0}, .rightArm = {40, 30, 20, 0}}},
    {1.f, kStand},
}};

void SampleFall(float t, HumanPose& out) {
    float s = std::sin(kTau * t), c = std::cos(kTau * t);
    BodyStance b;
    b.spinePitch = -6;
    b.headPitch = -10;
    // Pitch follows the sine and knee the cosine, a quarter cycle apart, so the foot circles
    // instead of swinging back and forth. The left leg pitches between 5 and 35 degrees with the
    // knee between 25 and 55; the right moves the opposite way over a different range.
    b.leftLeg = {.pitch = 20 + 15 * s, .spread = 8, .knee = 40 + 15 * c};
    b.rightLeg = {.pitch = 5 - 15 * s, .spread = 8, .knee = 25 - 10 * c};
    b.leftArm = {.pitch = 60 + 15 * c, .spread = 65 + 10 * s, .elbow = 30};
    b.rightArm = {.pitch = 60 - 15 * c, .spread = 65 - 10 * s, .elbow = 30};
    b.Apply(out);
}

// Front crawl: each arm turns a full circle per cycle, half a cycle apart; body near horizontal.
void SampleSwim(float t, HumanPose& out) {
    float p = kTau * t;
    BodyStance b;
    b.hipsPitch = 70;
    b.spineYaw = 8 * std::sin(p);
    // Bends the head back against the 70 degree body lean so the face points mostly ahead.
    b.headPitch = -55;
    // Pitch runs from 180 down to -180, which is the same direction, so the loop closes. The extra
    // elbow bend comes in the second half, while the arm travels from the side up behind the body
    // to overhead, and peaks at 60 degrees.
    b.leftArm = {.pitch = 180 - 360 * t, .spread = 8, .elbow = 10 + 50 * std::max(0.f, -std::sin(p))};
    // Half a cycle from the left arm: at t = 0.25 the left is at 90 and the right at -90. The
    // switch at 0.5 goes from -180 to 180, the same direction, and keeps the angle within that
    // range.
    float right = t < 0.5f ? -360 * t : 360 - 360 * t;
    b.rightArm = {.pitch = right, .spread = 8, .elbow = 10 + 50 * std::max(0.f, std::sin(p))};
    float kick = std::sin(2 * p);
    b.leftLeg = {.pitch = 15 * kick, .spread = 4, .knee = 10 + 10 * std::max(0.f, kick), .foot = -40};
    b.rightLeg = {.pitch = -15 * kick, .spread = 4, .knee = 10 + 10 * std::max(0.f, -kick), .foot = -40};
    b.Apply(out);
}

// Hips pitch 90 is face down. The hips rise at every key while that pitch unwinds through 75, 40
// and 15, with the knees drawn under the body before the legs extend into kStand.
const std::array<Key, 5> kGetUpFrontKeys{{
    {0.f, {.hipsOffset = {0, -0.85f, 0}, .hipsPitch = 90, .headPitch = -35,
           .leftLeg = {0, 6, 0, -60}, .rightLeg = {0, 6, 0, -60},
           .leftArm = {60, 25, 100, 0}, .rightArm = {60, 25, 100, 0}}},
    {0.3f, {.hipsOffset = {0, -0.7f, 0}, .hipsPitch = 75, .headPitch = -25,
            .leftLeg = {10, 6, 10, -40}, .rightLeg = {10, 6, 10, -40},
            .leftArm = {90, 15, 10, 0}, .rightArm = {90, 15, 10, 0}}},
    {0.55f, {.hipsOffset = {0, -0.55f, -0.1f}, .hipsPitch = 40, .spinePitch = 20, .headPitch = -20,
             .leftLeg = {100, 6, 140, -20}, .rightLeg = {100, 6, 140, -20},
             .leftArm = {50, 10, 10, 0}, .rightArm = {50, 10, 10, 0}}},
    {0.8f, {.hipsOffset = {0, -0.35f, 0}, .hipsPitch = 15, .spinePitch = 25, .headPitch = -15,
            .leftLeg = {70, 6, 110, 20}, .rightLeg = {70, 6, 110, 20},
            .leftArm = {30, 10, 20, 0}, .rightArm = {30, 10, 20, 0}}},
    {1.f, kStand},
}};

// Hips pitch -90 is lying face up. The first segment turns the trunk to -10 with the hips still at
// -0.85, so the body sits up first; the knees then fold and the hips rise.
const std::array<Key, 5> kGetUpBackKeys{{
    {0.f, {.hipsOffset = {0, -0.85f, 0}, .hipsPitch = -90, .headPitch = 20,
           .leftLeg = {0, 6, 0, -20}, .rightLeg = {0, 6, 0, -20},
           .leftArm = {0, 20, 10, 0}, .rightArm = {0, 20, 10, 0}}},
    {0.25f, {.hipsOffset = {0, -0.85f, 0}, .hipsPitch = -10, .spinePitch = 20, .headPitch = 10,
             .leftLeg = {80, 6, 5, 0}, .rightLeg = {80, 6, 5, 0},
             .leftArm = {-30, 10, 0, 0}, .rightArm = {-30, 10, 0, 0}}},
    {0.5f, {.hipsOffset = {0, -0.75f, 0}, .hipsPitch = 10, .spinePitch = 25,
            .leftLeg = {110, 8, 130, 10}, .rightLeg = {110, 8, 130, 10},
            .leftArm = {-40, 10, 0, 0}, .rightArm = {-40, 10, 0, 0}}},
    {0.75f, {.hipsOffset = {0, -0.4f, 0}, .hipsPitch = 20, .spinePitch = 25, .headPitch = -10,
             .leftLeg = {80, 6, 120, 25}, .rightLeg = {80, 6, 120, 25},
             .leftArm = {40, 10, 30, 0}, .rightArm = {40, 10, 30, 0}}},
    {1.f, kStand},
}};

void SampleSeated(float t, HumanPose& out) {
    // No hips offset is set, so the clip does not lower the body onto a seat.
    BodyStance b{.spinePitch = -8, .headPitch = 4,
                 .leftLeg = {85, 8, 80, 10}, .rightLeg = {85, 8, 80, 10},
                 .leftArm = {45, 12, 45, 5}, .rightArm = {45, 12, 45, 5}};
    b.chestPitch = 1.2f * std::sin(kTau * t);
    b.Apply(out);
}

void SampleBiker(float t, HumanPose& out) {
    BodyStance b{.spinePitch = 30, .chestPitch = 10, .headPitch = -25,
                 .leftLeg = {60, 18, 95, 0}, .rightLeg = {60, 18, 95, 0},
                 .leftArm = {60, 12, 30, 0}, .rightArm = {60, 12, 30, 0}};
    // Added rather than assigned, to keep the 10 degree lean: the chest moves between 8.8 and
    // 11.2.
    b.chestPitch += 1.2f * std::sin(kTau * t);
    b.Apply(out);
}

// Common to the aim and the shot, so both agree when there is no kick. The sway, in degrees, is
// added only to the right arm's pitch; the negative spreads bring both arms inward, the left one
// further, toward the gun hand.
BodyStance PistolStance(float sway) {
    return {.spinePitch = 2, .chestYaw = 4, .headPitch = 3,
            .leftLeg = {0, 4, 3, 0}, .rightLeg = {0, 4, 3, 0},
            .leftArm = {80, -28, 25, 0}, .rightArm = {88 + sway, -8, 0, -5}};
}

void SampleAimPistol(float t, HumanPose& out) { PistolStance(0.6f * std::sin(kTau * t)).Apply(out); }

void SampleAimRifle(float t, HumanPose& out) {
    // The head yaw turns back part of the 15 degree chest yaw.
    BodyStance b{.spinePitch = 4, .chestYaw = 15, .headPitch = 5, .headYaw = -8,
                 .leftLeg = {0, 4, 3, 0}, .rightLeg = {0, 4, 3, 0},
                 .leftArm = {80, -20, 20, 0}, .rightArm = {55, 25, 80, 0}};
    b.rightArm.pitch += 0.5f * std::sin(kTau * t);
    b.Apply(out);
}

// The kick peaks a tenth of the way in and settles back to the aim.
void SampleShoot(float t, HumanPose& out) {
    // k is the kick strength: 0.5 at t = 0.05, 1 at 0.1, 0.5 again at 0.55 and 0 at the end. Both
    // branches give 1 at 0.1, so the curve has no step.
    float k = t < 0.1f ? t / 0.1f : 1 - Mathf::SmoothStep(0, 1, (t - 0.1f) / 0.9f);
    BodyStance b = PistolStance(18 * k);
    b.chestPitch = -3 * k;
    b.rightArm.elbow = 12 * k;
    // This replaces the stance's wrist angle, so the -5 must match the one in PistolStance or the
    // shot would not start and end on the aim.
    b.rightArm.wrist = -5 - 15 * k;
    b.leftArm.pitch += 10 * k;
    b.Apply(out);
}
}  // namespace

// The local static is built on the first call, with thread-safe initialisation, and every later
// call returns a reference to the same pointer. The other accessors work the same way.
const ClipLibrary::ClipRef& ClipLibrary::Idle() {
    static const ClipRef clip = Make("Idle", 3.f, true, SampleIdle);
    return clip;
}

const ClipLibrary::ClipRef& ClipLibrary::Walk() {
    static const ClipRef clip = Make("Walk", 1.1f, true, [](float t, HumanPose& o) { SampleGait(kWalk, t, o); });
    return clip;
}

const ClipLibrary::ClipRef& ClipLibrary::Run() {
    static const ClipRef clip = Make("Run", 0.7f, true, [](float t, HumanPose& o) { SampleGait(kRun, t, o); });
    return clip;
}

const ClipLibrary::ClipRef& ClipLibrary::Jump() {
    static const ClipRef clip = Make("Jump", 0.9f, false, Keyed(kJumpKeys));
    return clip;
}

const ClipLibrary::ClipRef& ClipLibrary::Swim() {
    static const ClipRef clip = Make("Swim", 1.4f, true, SampleSwim);
    return clip;
}

const ClipLibrary::ClipRef& ClipLibrary::Fall() {
    static const ClipRef clip = Make("Fall", 1.2f, true, SampleFall);
    return clip;
}

const ClipLibrary::ClipRef& ClipLibrary::GetUpFront() {
    static const ClipRef clip = Make("GetUpFront", 2.2f, false, Keyed(kGetUpFrontKeys));
    return clip;
}

const ClipLibrary::ClipRef& ClipLibrary::GetUpBack() {
    static const ClipRef clip = Make("GetUpBack", 2.4f, false, Keyed(kGetUpBackKeys));
    return clip;
}

const ClipLibrary::ClipRef& ClipLibrary::Seated() {
    static const ClipRef clip = Make("Seated", 2.f, true, SampleSeated);
    return clip;
}

const ClipLibrary::ClipRef& ClipLibrary::Biker() {
    static const ClipRef clip = Make("Biker", 2.f, true, SampleBiker);
    return clip;
}

const ClipLibrary::ClipRef& ClipLibrary::AimPistol() {
    static const ClipRef clip = Make("AimPistol", 1.f, true, SampleAimPistol);
    return clip;
}

const ClipLibrary::ClipRef& ClipLibrary::AimRifle() {
    static const ClipRef clip = Make("AimRifle", 1.f, true, SampleAimRifle);
    return clip;
}

const ClipLibrary::ClipRef& ClipLibrary::Shoot() {
    static const ClipRef clip = Make("Shoot", 0.3f, false, SampleShoot);
    return clip;
}

// Taking the addresses calls every accessor, so the first lookup builds all the clips, whichever
// name is asked for. The match is exact and case-sensitive, and a new clip must be added to this
// list to be found.
ClipLibrary::ClipRef ClipLibrary::Find(std::string_view name) {
    for (const ClipRef* c : {&Idle(), &Walk(), &Run(), &Jump(), &Swim(), &Fall(), &GetUpFront(), &GetUpBack(),
                             &Seated(), &Biker(), &AimPistol(), &AimRifle(), &Shoot()})
        if ((*c)->name() == name) return *c;
    return nullptr;
}

}  // namespace isles
