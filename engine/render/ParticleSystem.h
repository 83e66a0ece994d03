#pragma once
/// CPU particles drawn as camera-facing billboards: emission over time, over distance and in
/// bursts, lifetime, speed, size and colour over life, gravity, drag. Simulated in world space.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Pcg32.h"
#include "engine/scene/Behaviour.h"

namespace isles {

/// One live particle.
struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 1;
    Color color;
};

/// `count` particles at `time` seconds into each cycle.
struct ParticleBurst {
    float time = 0;
    int count = 10;
};

/// Where new particles start: a cone around the object's up axis, a sphere, or its position.
enum class ParticleShape { Cone, Sphere, Point };

/// Ready-made looks.
enum class ParticlePreset { Dust, Spray, Smoke, Sparks, Fireworks };

class ParticleSystem : public Behaviour {
public:
    bool looping = true;
    /// Length of one cycle in seconds (bursts repeat each cycle when looping).
    float duration = 5.f;
    bool playOnAwake = true;
    float startLifetimeMin = 1.f, startLifetimeMax = 2.f;
    float startSpeedMin = 1.f, startSpeedMax = 2.f;
    float startSizeMin = 0.3f, startSizeMax = 0.5f;
    /// New particles pick one of these colours (white when empty).
    std::vector<Color> startColors;
    /// Multiplies gravity (9.81 m/s^2 down); negative rises.
    float gravityModifier = 0;
    /// Fraction of velocity lost per second.
    float drag = 0;
    /// Multiplies the time the system advances each frame; 0 freezes it where it is.
    float simulationSpeed = 1;
    int maxParticles = 500;

    float rateOverTime = 10.f;
    /// Particles per metre the emitter moves (wheel dust, wakes).
    float rateOverDistance = 0;
    /// Bursts in time order.
    std::vector<ParticleBurst> bursts;

    ParticleShape shape = ParticleShape::Cone;
    float shapeAngle = 25.f;   // cone half angle, degrees
    float shapeRadius = 0.1f;  // start offset radius

    /// Size and colour multipliers at birth and at death, blended over the particle's life.
    float sizeOverLifeStart = 1.f, sizeOverLifeEnd = 1.f;
    Color colorOverLifeStart = Color::white();
    Color colorOverLifeEnd = Color{1, 1, 1, 0};
    /// Additive blending (sparks, fireworks) instead of alpha blending.
    bool additive = false;

    void Play();
    /// Stops emitting; live particles fade out unless `clear` removes them.
    void Stop(bool clear = false);
    void Clear();
    /// Emits particles now.
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    /// Current size and colour of a particle (over-life curves applied).
    float SizeOf(const Particle& p) const;
    Color ColorOf(const Particle& p) const;

    /// Sets every field for one of the ready-made looks.
    void ApplyPreset(ParticlePreset preset);
    /// Advances the simulation by dt seconds (Update does this with the frame time).
    void Simulate(float dt);

    void Awake() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    float Rand(float lo, float hi);
    void EmitOne(Vector3 origin, Vector3 up);
    int budget() const;

    std::vector<Particle> particles_;
    float time_ = 0;
    float emitAccumulator_ = 0, distanceAccumulator_ = 0;
    Vector3 lastPosition_;
    bool hasLastPosition_ = false;
    bool playing_ = false, emitting_ = false;
    size_t nextBurst_ = 0;
    Pcg32 rng_{0};
};

}  // namespace isles
