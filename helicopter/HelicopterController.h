#pragma once
/// The arcade helicopter controller: its presence makes a vehicle a helicopter. One engine
/// force drives lift (fading out towards EffectiveHeight), forward thrust, yaw and a visual tilt;
/// input comes from the HUD throttle slider and plane joystick, or from the ControlPanel keys.
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "helicopter/ControlPanel.h"

namespace isles {

class AudioSource;
class Rigidbody;
class HeliRotorController;
class GameManagerFace;
class VehicleManagerFace;

class HelicopterController : public Behaviour {
public:
    Ref<AudioSource> HelicopterSound;
    /// The scene's key panel (found in the scene when unset).
    Ref<isles::ControlPanel> ControlPanel;
    Ref<Rigidbody> HelicopterModel;
    Ref<HeliRotorController> MainRotorController, MainRotorController2, SubRotorController;

    float TurnForce = 3;
    float ForwardForce = 10;
    float ForwardTiltForce = 20;
    float TurnTiltForce = 30;
    /// Height (m) at and above which there is no lift.
    float EffectiveHeight = 100;
    float turnTiltForcePercent = 1.5f;
    float turnForcePercent = 1.3f;
    /// Pull of the engine force towards its rest value, per second.
    float AccelerateSpeed = 1;

    /// Set by the vehicle manager while the player flies it.
    bool HasDriver = false;
    Ref<GameManagerFace> TheManager;
    /// Steering state, each -1..1: x sideways, y forward.
    Vector2 hMove;
    /// Body tilt (degrees): x from sideways, y from forward input.
    Vector2 hTilt;
    float hTurn = 0;
    bool IsOnGround = true;
    /// The throttle slider's value this step; read from the HUD slider when there is one.
    float SliderValue = 0;

    float EngineForce() const { return _engineForce; }
    /// Sets the engine force and with it the rotor speeds and the engine sound's pitch.
    void SetEngineForce(float f);

    /// The panel's key event: steering from held keys, with a driver and not in touch mode.
    void OnKeyPressed(const std::vector<PressedKeyCode>& keys);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision&) override { IsOnGround = true; }
    void OnCollisionExit(const Collision&) override { IsOnGround = false; }
    void DeclareFields(FieldRegistry& f) override;

private:
    bool TouchMode() const;
    bool Flying() const;
    void EngineStep();
    void TouchControls();
    void Lift();
    void Movement();
    void Tilt();
    /// The step's self-centring deltas, before any input replaces them.
    Vector2 SelfCentring() const;
    void ApplySteering(Vector2 delta);
    void Yaw(float sign);

    float _engineForce = 0;
    Ref<VehicleManagerFace> manager_;
    Ref<isles::ControlPanel> subscribedTo_;
    int subscription_ = 0;
};

}  // namespace isles
