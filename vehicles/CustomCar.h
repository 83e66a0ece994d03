#pragma once
/// The game's own simple car (its presence makes a vehicle a simple car): any number of wheels,
/// all driven, the first two steered, with touch or keyboard input of its own.
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class Rigidbody;
class Transform;
class WheelCollider;
class GameManagerFace;
class VehicleManagerOld;

class CustomCar : public Behaviour {
public:
    /// Elements 0 and 1 are steered; every element is driven.
    std::vector<Ref<WheelCollider>> TheWheels;
    /// Visible wheel meshes, parallel to TheWheels.
    std::vector<Ref<Transform>> WheelMesh;
    float BrakeTorque = 1000;
    float AccTorque = 100;
    /// Wheel torques and meshes refresh only once this game time has passed.
    float RefreshTimestamp = 0;
    Ref<GameManagerFace> TheMan;
    /// Current steer and throttle input, -1..1.
    float x = 0, y = 0;
    /// World position of the wheel centre being processed.
    Vector3 wheelCCenter;
    /// The last ground raycast.
    RaycastHit hit;
    float SteerAngle = 0;
    float MaxSteerAngle = 30;
    /// Centre-of-gravity marker.
    Ref<Transform> TheCog;
    Ref<Rigidbody> Rbdy;

    void Start() override;
    void Update() override;

private:
    Ref<VehicleManagerOld> manager_;
};

}  // namespace isles
