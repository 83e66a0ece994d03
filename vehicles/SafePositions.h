#pragma once
/// A vehicle's or trailer's safe-position tracker. It keeps remembering the last good spot
/// (above water, on all its wheels, outside any "BadZone" trigger) and puts the vehicle back
/// there, frozen until the next pass, when it has been under water past its grace time. One
/// that fell off the world goes to its repair shop's safe point instead. During a challenge
/// the course floor stands in for the sea. The scheduler and the vehicle manager call
/// ManualUpdate; the HUD reads the grace time for its engine-under-water countdown.
#include <vector>

#include "common/ManualUpdatable.h"
#include "engine/core/Math.h"
#include "engine/scene/Ref.h"

namespace isles {

class GameManagerFace;
class PlayerFace;
class Rigidbody;
class WheelCollider;
class VehicleManagerOld;
class Trailer;

class SafePositions : public ManualUpdatable {
public:
    /// The last good position and the rotation angles saved with it.
    Vector3 LastGoodPos;
    Vector3 SafeRot;
    /// Grace time before a vehicle under water is put back, seconds.
    float WaitTime = 10;
    /// Putting back is allowed once game time passes this; 0 means at once.
    float timestamp = 0;
    /// The next car check, at most one every kCarCheckInterval.
    float CheckTimestamp = 0;
    /// The nearest repair shop's safe point (set by the shop); a destroyed one counts as unset.
    Ref<Transform> SafePoint;
    /// Below this height the vehicle has fallen off the world, metres.
    float MinHeight = -20;
    Ref<GameManagerFace> TheMan;
    /// Below this height the vehicle is under water, metres.
    float WaterLevel = 0;
    /// Inside a trigger tagged "BadZone".
    bool BadZone = false;

    /// Seconds between two car checks.
    static constexpr float kCarCheckInterval = 2;
    /// Depth below the water level at which a vehicle is put back, metres.
    static constexpr float kPutBackDepth = 2;
    /// The world's sea level and fall height, which a challenge may replace.
    static constexpr float kSeaLevel = 0, kFallHeight = -20;

    /// The per-pass check.
    void ManualUpdate() override;
    /// The current pose becomes the last good spot, and the grace time starts again.
    void Remember();
    /// Uncouples any trailer, puts the vehicle on its last good spot and freezes it there.
    void PutBack();

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void DeclareFields(FieldRegistry& f) override;

private:
    struct Kinds {
        bool found = false;
        bool car = false, pack = false, bike = false, aircraft = false;
        Ref<Rigidbody> body;
        Ref<VehicleManagerOld> manager;
        Ref<Trailer> trailer;
        std::vector<Ref<WheelCollider>> wheels;
        Ref<PlayerFace> player;
    };
    void FindKinds();
    void ChallengeContext();
    void CarRule(float y, float now);
    void BikeRule(float y, float now);
    void AircraftRule(float y, float now);
    void TrailerRule(float y, float now);
    void Fallen();
    bool AllWheelsGrounded() const;
    bool Driven() const;
    bool IsPlayerVehicle() const;
    bool GrapplePulling() const;
    bool HeldByJoint() const;
    void Unfreeze(float y);
    Kinds kinds_;
    bool startRemembered_ = false;
    bool frozen_ = false;
};

}  // namespace isles
