#pragma once
/// The safety and effect kit the vehicle setups give every vehicle and trailer: its safe-position
/// tracker, the nitro tuned to push, the boost flame and the three damage smokes; and a
/// trailer's coupling parts.
#include "engine/scene/GameObject.h"

namespace isles {

class Trailer;

/// Nitro velocity change per push for the player-drivable vehicles, m/s: about 18 m/s over a
/// 2-second boost.
inline constexpr float kNitroPush = 0.15f;

/// SafePositions on the root, the nitro in Impulse mode, "BoostFlame" (a BoostManager over its
/// flame, at the rear) and "DamageSmoke" (a VehicleHealthEffects over light, heavy and critical
/// smoke, over the bonnet).
void ConfigureVehicleEffects(GameObject& root);
/// The Trailer with its wheels and their meshes, its "Hitch" marker as coupling point, a joint
/// template, a safety chain and SafePositions.
Trailer& ConfigureTrailerKit(GameObject& root);

}  // namespace isles
