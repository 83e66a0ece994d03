#pragma once
/// A buoyancy body: its presence makes a vehicle a boat. Boats and seaplanes are pushed and
/// steered through the aeroplane controller on the same object; a character floats without one.
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class Rigidbody;
class VehicleManagerFace;
class GameManagerFace;
class AeroplaneController;

/// The inputs a boat hands to its aeroplane controller in one physics step.
struct BoatCommand {
    float roll = 0, pitch = 0, yaw = 0, throttle = 0;
    bool airBrakes = false;
};

class Floater : public Behaviour {
public:
    /// World height of the water surface.
    float waterLevel = 0;
    /// Height of the buoyancy centre above the surface at which buoyancy vanishes (m).
    float floatHeight = 2;
    /// Buoyancy centre in local axes.
    Vector3 buoyancyCentreOffset;
    /// Damping of the vertical bounce.
    float bounceDamp = 0.05f;
    Ref<Rigidbody> Rbdy;
    bool InWater = false;
    /// A floating character: buoyancy only, no engine.
    bool IsCharacter = false;
    /// A seaplane: switches between air and water colliders.
    bool IsPlane = false;
    std::vector<Ref<GameObject>> AirColliders, WaterColliders;
    /// Keyboard-mode throttle state, -1..1.
    float BoatEnginePower = 0;
    /// The HUD throttle slider's value.
    float BoatThrotle = 0;

    /// What the last driven step handed to the aeroplane controller.
    BoatCommand LastCommand;
    /// Whether a step has driven the controller since the boat was created.
    bool HasDriven = false;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void DeclareFields(FieldRegistry& f) override;

private:
    void SwitchPlaneColliders();
    void Buoyancy();
    void Drive();
    void Move(const BoatCommand& c);

    Ref<VehicleManagerFace> manager_;
    Ref<GameManagerFace> game_;
    Ref<AeroplaneController> plane_;
};

}  // namespace isles
