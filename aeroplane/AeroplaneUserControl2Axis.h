#pragma once
/// The aeroplane package's two-axis user control: roll and pitch, throttle and air brakes,
/// handed to the flight controller every physics step. The vehicle manager writes the inputs.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class AeroplaneController;

class AeroplaneUserControl2Axis : public Behaviour {
public:
    /// Throttle, -1..1 (below 0 the engine idles).
    float Throttle = 0;
    bool AirBrakes = true;
    /// Stick inputs, -1..1: roll positive right, pitch positive nose up.
    float Roll = 0, Pitch = 0;

    void Awake() override;
    void FixedUpdate() override;

private:
    Ref<AeroplaneController> plane_;
};

}  // namespace isles
