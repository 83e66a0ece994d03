#pragma once
/// A vehicle's nitro: while the hub's boost runs it pushes the vehicle the player sits in along
/// its forward axis, and the nitro key gives the same push once per press below a top speed.
/// The pushes come at most once per 1/60 s of game time, so a boost is as strong at any frame
/// rate as at 60 frames per second. The vehicle manager calls its ManualUpdate each frame.
#include "common/ManualUpdatable.h"
#include "engine/core/Input.h"
#include "engine/scene/Ref.h"

namespace isles {

class GameManagerFace;
class Rigidbody;
class VehicleManagerFace;

class VehicleNitro : public ManualUpdatable {
public:
    enum class Mode { Acceleration = 0, Impulse = 1 };

    /// Only Impulse pushes.
    Mode mode = Mode::Acceleration;
    /// Velocity change per push, m/s.
    float value = 10;
    /// The key's push works below this speed, m/s.
    float maxVelocity = 50;
    Key key = Key::N;
    Ref<Rigidbody> m_rigidbody;
    Ref<GameManagerFace> TheMan;

    /// Game time between two pushes, seconds.
    static constexpr float kPushInterval = 1.f / 60.f;
    /// Pushes owed after a long frame are paid up to this many at once.
    static constexpr int kMaxPushesPerFrame = 6;

    void ManualUpdate() override;

    void OnEnable() override;
    void DeclareFields(FieldRegistry& f) override;

private:
    bool PlayerSeated();
    void Push(float times);
    Ref<VehicleManagerFace> manager_;
    /// Boost time not yet paid out in pushes.
    float owed_ = 0;
};

}  // namespace isles
