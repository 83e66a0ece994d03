/*
 * Simulates particles on the CPU and decides when new ones appear. Each frame Update scales the
 * frame time and hands it to Simulate, which moves and ages the live particles, removes expired
 * ones, then emits from bursts, elapsed time and distance moved. Two flags steer this: one marks
 * the system as playing, the other as still emitting, so a finished one-shot keeps playing until
 * its last particle dies. Size and colour over life are computed on request and never stored in
 * the particle.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/detail/RenderRegistry.h"
#include "engine/scene/Transform.h"

namespace isles {
namespace {
// Shared by all systems and raised once per Awake, so a system's sequence depends on the order in
// which systems wake.
std::atomic<uint32_t> seedCounter{1};
constexpr float kGravity = 9.81f;
}  // namespace

void ParticleSystem::Awake() {
    // Each system has its own sequence so particles never disturb the game's random draws.
    rng_ = Pcg32(seedCounter.fetch_add(1));
    if (playOnAwake) Play();
}

void ParticleSystem::OnEnable() { detail::RenderRegistry::Add(this); }
void ParticleSystem::OnDisable() {
    detail::RenderRegistry::Remove(this);
    // Forgets the old position so that distance covered while disabled emits nothing after
    // re-enabling.
    hasLastPosition_ = false;
}

void ParticleSystem::Update() { Simulate(Time::deltaTime() * simulationSpeed); }

float ParticleSystem::Rand(float lo, float hi) { return rng_.Range(lo, hi); }

// The lower of the two caps wins. It is checked before each emission, so lowering it blocks new
// particles but leaves live ones alone.
int ParticleSystem::budget() const { return std::min(maxParticles, QualitySettings::current().maxParticles); }

void ParticleSystem::Play() {
    // Rewinds only from a stopped state; calling Play while playing keeps the cycle time and the
    // bursts already fired.
    if (!playing_) {
        time_ = 0;
        nextBurst_ = 0;
        emitAccumulator_ = 0;
    }
    playing_ = true;
    emitting_ = true;
}

void ParticleSystem::Stop(bool clear) {
    // Live particles still move and age afterwards, because Simulate advances them whatever these
    // flags say.
    playing_ = false;
    emitting_ = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

// Works without Play, and emits fewer than asked once the budget is reached.
void ParticleSystem::Emit(int count) {
    Vector3 origin = transform().position(), up = transform().up();
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < budget(); ++i) EmitOne(origin, up);
}

void ParticleSystem::EmitOne(Vector3 origin, Vector3 up) {
    Particle p;
    Vector3 dir;
    if (shape == ParticleShape::Cone) {
        float angle = Rand(0, shapeAngle), around = Rand(0, 360);
        Quaternion tilt = Quaternion::FromToRotation(Vector3::up(), up);
        // Read right to left: lean away from up by the cone angle, spin around up, then turn up
        // onto the emitter's axis.
        dir = tilt * (Quaternion::Euler(0, around, 0) * (Quaternion::Euler(angle, 0, 0) * Vector3::up()));
    } else {
        dir = Vector3{Rand(-1, 1), Rand(-1, 1), Rand(-1, 1)};
        // A draw this close to zero has no usable direction to normalise, so the emitter's up
        // stands in.
        if (dir.sqrMagnitude() < 1e-4f) dir = up;
        dir = dir.normalized();
    }
    // Point ignores the radius but keeps the random direction; the other shapes start offset along
    // their direction of travel.
    p.position = shape == ParticleShape::Point ? origin : origin + dir * Rand(0, shapeRadius);
    p.velocity = dir * Rand(startSpeedMin, startSpeedMax);
    // The floor keeps the age / lifetime divisions away from zero.
    p.lifetime = std::max(0.01f, Rand(startLifetimeMin, startLifetimeMax));
    p.size = Rand(startSizeMin, startSizeMax);
    // With three colours a draw of 2.7 picks index 2; the min also maps a draw of exactly 3 to
    // index 2.
    p.color = startColors.empty() ? Color::white()
                                  : startColors[std::min(startColors.size() - 1, static_cast<size_t>(Rand(0, static_cast<float>(startColors.size()))))];
    particles_.push_back(p);
}

float ParticleSystem::SizeOf(const Particle& p) const {
    return p.size * Mathf::LerpUnclamped(sizeOverLifeStart, sizeOverLifeEnd, Mathf::Clamp01(p.age / p.lifetime));
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    Color k = Color::Lerp(colorOverLifeStart, colorOverLifeEnd, p.age / p.lifetime);
    return {p.color.r * k.r, p.color.g * k.g, p.color.b * k.b, p.color.a * k.a};
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0) return;
    Vector3 gravity = Vector3::down() * (kGravity * gravityModifier);
    // Clamped at zero so a long step stops a particle instead of reversing it: drag 0.8 over 0.5 s
    // keeps 0.6 of the velocity, over 2 s none.
    float keep = std::max(0.f, 1.f - drag * dt);
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
    }
    // Runs before emission, so the places freed here count toward this step's budget.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    Vector3 pos = transform().position();
    if (playing_ && emitting_) {
        Vector3 up = transform().up();
        time_ += dt;
        // Relies on bursts being sorted by time, since it stops at the first one not yet due.
        for (; nextBurst_ < bursts.size() && bursts[nextBurst_].time <= time_; ++nextBurst_)
            for (int i = 0; i < bursts[nextBurst_].count && static_cast<int>(particles_.size()) < budget(); ++i) EmitOne(pos, up);
        // Carries fractions between frames: at 10 per second, a 0.016 s step adds 0.16, so the
        // seventh step reaches 1.12, emits one and keeps 0.12.
        emitAccumulator_ += rateOverTime * dt;
        if (rateOverDistance > 0 && hasLastPosition_) distanceAccumulator_ += Vector3::Distance(pos, lastPosition_) * rateOverDistance;
        while (emitAccumulator_ >= 1.f) {
            emitAccumulator_ -= 1.f;
            // The accumulator drains even when the budget is full, so no backlog bursts out later.
            if (static_cast<int>(particles_.size()) < budget()) EmitOne(pos, up);
        }
        for (; distanceAccumulator_ >= 1.f; distanceAccumulator_ -= 1.f)
            if (static_cast<int>(particles_.size()) < budget()) EmitOne(pos, up);
        if (time_ >= duration) {
            if (looping) {
                // Subtracts rather than zeroing so the overshoot carries over: 5.02 s in a 5 s
                // cycle resumes at 0.02.
                time_ -= duration;
                nextBurst_ = 0;
            } else {
                emitting_ = false;
            }
        }
    }
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
    // Updated even when not emitting, so movement during a pause is not counted once emission
    // resumes.
    lastPosition_ = pos;
    hasLastPosition_ = true;
}

void ParticleSystem::ApplyPreset(ParticlePreset preset) {
    // Cleared first so settings from an earlier preset don't leak into cases that leave these
    // fields out. Live particles stay, but take on the new over-life size and colour at once.
    bursts.clear();
    startColors.clear();
    additive = false;
    drag = 0;
    looping = true;
    shape = ParticleShape::Cone;
    rateOverDistance = 0;
    switch (preset) {
        case ParticlePreset::Dust:
            rateOverTime = 12; rateOverDistance = 2; startLifetimeMin = 0.8f; startLifetimeMax = 1.6f;
            startSpeedMin = 0.3f; startSpeedMax = 1.0f; startSizeMin = 0.5f; startSizeMax = 0.9f;
            startColors = {Color::FromBytes(206, 186, 150, 150)}; gravityModifier = -0.02f; drag = 0.8f;
            shapeAngle = 60; shapeRadius = 0.4f; sizeOverLifeStart = 0.6f; sizeOverLifeEnd = 2.2f;
            colorOverLifeStart = Color::white(); colorOverLifeEnd = Color{1, 1, 1, 0};
            break;
        case ParticlePreset::Spray:
            rateOverTime = 60; startLifetimeMin = 0.5f; startLifetimeMax = 0.9f; startSpeedMin = 4; startSpeedMax = 7;
            startSizeMin = 0.15f; startSizeMax = 0.35f; startColors = {Color::FromBytes(235, 248, 255, 210)};
            gravityModifier = 1; shapeAngle = 20; shapeRadius = 0.2f; sizeOverLifeStart = 0.8f; sizeOverLifeEnd = 1.6f;
            colorOverLifeStart = Color::white(); colorOverLifeEnd = Color{1, 1, 1, 0};
            break;
        case ParticlePreset::Smoke:
            rateOverTime = 8; startLifetimeMin = 2.5f; startLifetimeMax = 4; startSpeedMin = 0.8f; startSpeedMax = 1.5f;
            startSizeMin = 0.8f; startSizeMax = 1.2f; startColors = {Color::FromBytes(90, 90, 96, 170), Color::FromBytes(120, 118, 116, 150)};
            gravityModifier = -0.05f; drag = 0.3f; shapeAngle = 12; shapeRadius = 0.3f; sizeOverLifeStart = 0.7f;
            sizeOverLifeEnd = 3.f; colorOverLifeStart = Color::white(); colorOverLifeEnd = Color{1, 1, 1, 0};
            break;
        case ParticlePreset::Sparks:
            // Forty sparks at the start of each one-second cycle; they live at most 0.7 s, so each
            // burst is gone before the next.
            rateOverTime = 0; bursts = {{0, 40}}; duration = 1; startLifetimeMin = 0.3f; startLifetimeMax = 0.7f;
            startSpeedMin = 4; startSpeedMax = 9; startSizeMin = 0.06f; startSizeMax = 0.12f;
            startColors = {Color::FromBytes(255, 220, 120), Color::FromBytes(255, 160, 60)}; gravityModifier = 1.2f;
            shape = ParticleShape::Sphere; shapeRadius = 0.05f; sizeOverLifeStart = 1; sizeOverLifeEnd = 0.3f;
            colorOverLifeStart = Color::white(); colorOverLifeEnd = Color{1, 0.4f, 0.2f, 0}; additive = true;
            break;
        case ParticlePreset::Fireworks:
            rateOverTime = 0; bursts = {{0.1f, 160}}; duration = 2.2f; startLifetimeMin = 1.2f; startLifetimeMax = 1.8f;
            startSpeedMin = 10; startSpeedMax = 14; startSizeMin = 0.25f; startSizeMax = 0.4f;
            startColors = {Color::FromBytes(255, 90, 90), Color::FromBytes(255, 220, 80), Color::FromBytes(110, 200, 255),
                           Color::FromBytes(160, 255, 140), Color::FromBytes(240, 130, 255)};
            gravityModifier = 0.35f; drag = 1.4f; shape = ParticleShape::Sphere; shapeRadius = 0.2f;
            sizeOverLifeStart = 1; sizeOverLifeEnd = 0.4f; colorOverLifeStart = Color::white();
            colorOverLifeEnd = Color{1, 1, 1, 0}; additive = true;
            break;
    }
}

}  // namespace isles
