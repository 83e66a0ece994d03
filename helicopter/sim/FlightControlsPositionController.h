#pragma once
/// The pilot's four controls: positions that follow the input axes (cyclic) or the set-points the
/// collective and pedal inputs move, with a 5/s lag, and the cockpit parts they turn.
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace isles::rotorwing {

class FlightControlsPositionController final : public Behaviour {
public:
    /// Cockpit parts turned with the controls.
    std::vector<Ref<Transform>> leftPedals, rightPedals, cyclicSticks, collectiveLevers;
    /// Degrees at full deflection.
    float maximumCyclicXRotation = 5, maximumCyclicYRotation = 5, maximumCollectiveRotation = 7,
          maximumPedalsRotation = 30;
    /// Input axis names.
    std::string collectiveAxis = "Collective", cyclicXAxis = "Cyclic X", cyclicYAxis = "Cyclic Y",
                pedalsAxis = "Pedals";
    /// -1..1: the positions the flight model reads.
    float pedalsPosition = 0, cyclicXPosition = 0, cyclicYPosition = 0, collectivePosition = 0;
    /// Degrees: the cockpit part angles.
    float pedalsRotation = 0, cyclicXRotation = 0, cyclicYRotation = 0, collectiveRotation = 0;
    /// -1..1: the pedal and collective set-points the inputs move.
    float PedalFloat = 0, CollectiveFloat = 0;
    /// Set-point change per frame at full input.
    static constexpr float kSetPointRate = 0.01f;

    float collectivePos() const { return collectivePosition; }
    float pedalsPos() const { return pedalsPosition; }
    float cyclicXPos() const { return cyclicXPosition; }
    float cyclicYPos() const { return cyclicYPosition; }

    void Update() override;
    void DeclareFields(FieldRegistry& f) override;

private:
    void MoveSetPoints();
    void TurnParts();
};

}  // namespace isles::rotorwing
