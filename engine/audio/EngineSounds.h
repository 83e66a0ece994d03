#pragma once
/// One looping engine sound per kind of vehicle, synthesized on first use and shared after.
/// Each is a one-second seamless loop recorded at the engine's idle (for rotors and propellers:
/// at their working speed); play it looped and scale `pitch` with the engine speed.
#include <memory>

#include "engine/audio/AudioClip.h"

namespace isles {

/// The engines the game has a sound for.
enum class EngineVoice {
    /// A four-cylinder road car.
    Car,
    /// A high-revving eight-cylinder with a rasp.
    SportsCar,
    /// A diesel with a slow beat and injector clatter (trucks and vans).
    Truck,
    /// A twin-cylinder motorbike at idle.
    Motorbike,
    /// The same motorbike near its redline.
    MotorbikeHigh,
    /// A two-stroke outboard buzz over the wash of the hull.
    Boat,
    /// A piston engine turning a propeller.
    Plane,
    /// A turbine's whine and roar.
    Jet,
    /// Rotor blade slap over a turbine whine.
    Helicopter,
};

class EngineSounds {
public:
    /// The loop of a voice (the same clip object on every call).
    static std::shared_ptr<AudioClip> For(EngineVoice voice);
};

}  // namespace isles
