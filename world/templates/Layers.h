#pragma once
/// The layer numbers the game uses. Probes (ground checks, vehicle front checks, camera wall
/// checks, the editor's placement ray) hit layers 0 and 3; characters and driven vehicles move
/// between 9, 11, 13 and 18 as they board and leave; map icons are seen by the map cameras only.
namespace isles::layers {

/// Ground, buildings, props and vehicles nobody drives.
inline constexpr int kDefault = 0;
/// Bullets and turret shells: no probe or camera ray sees them.
inline constexpr int kProjectile = 2;
/// Static world geometry that probes must hit but vehicles' own probes treat as ground.
inline constexpr int kGround = 3;
/// A character model on foot.
inline constexpr int kCharacter = 9;
/// The vehicle the player drives.
inline constexpr int kPlayerVehicle = 11;
/// A vehicle an NPC drives.
inline constexpr int kNpcVehicle = 13;
/// A character model seated in a vehicle.
inline constexpr int kCharacterInVehicle = 18;
/// Map icons: drawn by the map cameras, culled from the main camera.
inline constexpr int kMapIcons = 20;

/// Layers world geometry may sit on.
inline constexpr bool IsWorldGeometryLayer(int layer) { return layer == kDefault || layer == kGround; }

}  // namespace isles::layers
