#pragma once
/// One wheel of an aeroplane's landing gear or of a trailer: brakes, drives and steers plane
/// wheels from the plane controls, and spins trailer wheel meshes and keeps them on the ground.
/// It sits on the wheel's mesh object.
#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class WheelCollider;
class GameManagerFace;
class VehicleManagerOld;
class Trailer;
class Rigidbody;

class Wheel : public Behaviour {
public:
    Ref<WheelCollider> wheelC;
    Vector3 wheelCCenter;
    RaycastHit hit;
    Ref<GameManagerFace> TheMan;
    bool IsPlaneWheel = false;
    bool IsSteerWheel = false;

    void Start() override;
    void Update() override;

private:
    void PlaneWheel(WheelCollider& w);
    void TrailerWheel(WheelCollider& w);
    Ref<VehicleManagerOld> vehicle_;
    Ref<Trailer> trailer_;
    Ref<Rigidbody> body_;
};

}  // namespace isles
