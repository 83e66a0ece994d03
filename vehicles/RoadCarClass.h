#pragma once
/// The classes of road car and what sets each apart on the road: engine, gearbox, driven axle,
/// air drag, brakes, centre of mass and engine sound. A model picks its class; the class's
/// figures (0-100 km/h, top speed) follow from these values.
#include "vehicles/VehicleSetup.h"

namespace isles {

/// Every kind of road car the game has.
enum class RoadCarClass {
    /// A small town car: modest, economical.
    Compact,
    /// A family saloon.
    Saloon,
    /// A light high-revving two-seater, the quickest car on the islands.
    Sports,
    /// A big-engined coupe with torque to spare.
    Muscle,
    /// A saloon with a tuned engine for the chase.
    Police,
    /// A light open buggy with all-wheel drive, geared for the sand.
    Buggy,
    /// A pickup: a heavy body on a torquey engine.
    Utility,
    /// A delivery van: heavy and tall, geared to carry.
    Van,
    /// A tractor unit: a slow diesel with many gears.
    Truck,
};

/// The driving values of a class.
CarSpec CarSpecFor(RoadCarClass carClass);

}  // namespace isles
