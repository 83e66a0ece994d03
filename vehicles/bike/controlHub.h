#pragma once
/// The motorbike input record, one per scene on the object named "gameScenario": the input
/// feeder writes it every frame and the bike the player rides reads it.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace isles {

class BikeController;

class controlHub : public Component {
public:
    /// Throttle (positive) or front brake (negative), -1..1.
    float Vertical = 0;
    /// Steering, -1..1.
    float Horizontal = 0;
    /// Rider leaning forward (positive) or back, -1..1.
    float VerticalMassShift = 0;
    /// Rider leaning sideways, -1..1.
    float HorizontalMassShift = 0;
    /// Stability mode: the centre-of-mass tricks are skipped while it is on.
    bool ESPMode = false;
    bool rearBrakeOn = false;
    bool restartBike = false;
    bool fullRestartBike = false;
    /// A request to toggle reverse gear.
    bool reverse = false;
    /// The bike the player rides or rode last: the only one the restart and crash keys reach.
    Ref<BikeController> Rider;

    void DeclareFields(FieldRegistry& f) override;
};

}  // namespace isles
