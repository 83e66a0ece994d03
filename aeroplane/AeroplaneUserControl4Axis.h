#pragma once
/// The aeroplane package's four-axis user control: roll, pitch and rudder, throttle and air
/// brakes, handed to the flight controller every physics step. The vehicle manager writes the
/// roll, pitch, throttle and air brakes; the rudder comes from the yaw keys.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class AeroplaneController;

class AeroplaneUserControl4Axis : public Behaviour {
public:
    /// Throttle, -1..1 (below 0 the engine idles).
    float Throttle = 0;
    bool AirBrakes = true;
    /// Stick inputs, -1..1: roll positive right, pitch positive nose up, yaw positive right.
    float Roll = 0, Pitch = 0, Yaw = 0;

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

private:
    Ref<AeroplaneController> plane_;
};

}  // namespace isles
