#pragma once
/// Builders the world's templates call to give boats, seaplanes, swimmers and water volumes
/// their water components and scene values.
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"

namespace isles {

class Floater;

/// Scene values of one floating vehicle.
struct BoatSetup {
    float waterLevel = 0;
    float floatHeight = 1.2f;
    Vector3 buoyancyCentreOffset{0, -0.3f, 0};
    float bounceDamp = 0.05f;
    /// Speed above which the wake shows (m/s).
    float wakeMinSpeed = 5;
    /// Where the wake emitter sits, in the boat's local space.
    Vector3 wakeOffset{0, 0, -2};
};

/// Gives a boat's root (which carries its Rigidbody) a Floater and a wake child.
Floater* ConfigureBoat(GameObject& boat, const BoatSetup& setup = {});
/// A boat whose collider objects switch between flying and floating.
Floater* ConfigureSeaplane(GameObject& plane, std::vector<Ref<GameObject>> airColliders,
                           std::vector<Ref<GameObject>> waterColliders, const BoatSetup& setup = {});
/// The player character's buoyancy (no engine): the player reads its InWater.
Floater* ConfigureSwimmer(GameObject& character, float waterLevel = 0);
/// Makes an object a water volume: a trigger box of the given size tagged "Water".
void ConfigureWaterVolume(GameObject& volume, Vector3 size);

}  // namespace isles
