#pragma once
/// Empty components that mark an object so the simulated helicopter's parts can find it.
#include "engine/scene/Component.h"

namespace isles::rotorwing {

/// The child whose audio player sounds the engine.
class EngineSound final : public Component {};
/// The child whose audio player sounds the rotor.
class RotorSound final : public Component {};
/// The object whose descendants, in order, are the flight plan's waypoints.
class FlightPlan final : public Component {};
/// The image that shows the terrain-awareness picture.
class TawsRenderTarget final : public Component {};

}  // namespace isles::rotorwing
