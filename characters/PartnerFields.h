#pragma once
/// Reads and writes of partner fields whose classes arrive with their own subsystems (vehicle
/// seats and drivers, the bike's crash flag, buoyancy, coin values, gun clips). Each helper
/// compiles to the plain field access once the partner class has the member, and to a neutral
/// answer until then, so the character code builds against the stand-ins.
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace isles::partner {

/// The transform a spot field names, whether it is held as a transform or as an object.
inline Transform* SpotOf(const Ref<Transform>& t) { return t.get(); }
inline Transform* SpotOf(const Ref<GameObject>& g) { return g ? &g->transform() : nullptr; }
inline Transform* SpotOf(Transform* t) { return t; }
inline Transform* SpotOf(GameObject* g) { return g ? &g->transform() : nullptr; }

#define ISLES_PARTNER_SPOT(Name)                                          \
    template <typename T>                                                 \
    Transform* Name(const T& v) {                                         \
        if constexpr (requires { SpotOf(v.Name); }) return SpotOf(v.Name); \
        else return nullptr;                                              \
    }
// VehicleManagerOld's seat, door and limb targets.
ISLES_PARTNER_SPOT(Seat)
ISLES_PARTNER_SPOT(LeftDoor)
ISLES_PARTNER_SPOT(LHand)
ISLES_PARTNER_SPOT(RHand)
ISLES_PARTNER_SPOT(LLeg)
ISLES_PARTNER_SPOT(RLeg)
#undef ISLES_PARTNER_SPOT

/// VehicleManagerOld.AIDriver is set (an NPC drives).
template <typename T>
bool HasAIDriver(const T& v) {
    if constexpr (requires { static_cast<bool>(v.AIDriver); }) return static_cast<bool>(v.AIDriver);
    else return false;
}

/// Writes VehicleManagerOld.TheP (held as the player component or its object); null clears it.
template <typename T, typename P>
void SetDriver(T& v, P* player) {
    if constexpr (requires { v.TheP = Ref<P>(player); }) v.TheP = Ref<P>(player);
    else if constexpr (requires { v.TheP = player; }) v.TheP = player;
    else if constexpr (requires { v.TheP = Ref<GameObject>(&player->gameObject()); })
        v.TheP = player ? Ref<GameObject>(&player->gameObject()) : Ref<GameObject>();
}

/// VehicleManagerOld.TheP is set.
template <typename T>
bool HasDriver(const T& v) {
    if constexpr (requires { static_cast<bool>(v.TheP); }) return static_cast<bool>(v.TheP);
    else return false;
}

/// VehicleManagerOld.WhichCam, 0 without one.
template <typename T>
int WhichCam(const T& v) {
    if constexpr (requires { static_cast<int>(v.WhichCam); }) return static_cast<int>(v.WhichCam);
    else return 0;
}

/// VehicleManagerOld.OverRideCargoFull.
template <typename T>
bool OverRideCargoFull(const T& v) {
    if constexpr (requires { static_cast<bool>(v.OverRideCargoFull); }) return static_cast<bool>(v.OverRideCargoFull);
    else return false;
}

/// Trailer.trailerpos, 0 without one.
template <typename T>
int TrailerPos(const T& t) {
    if constexpr (requires { static_cast<int>(t.trailerpos); }) return static_cast<int>(t.trailerpos);
    else return 0;
}

/// BikeController.crashed.
template <typename T>
bool Crashed(const T& bike) {
    if constexpr (requires { static_cast<bool>(bike.crashed); }) return static_cast<bool>(bike.crashed);
    else return false;
}

/// Floater.InWater.
template <typename T>
bool InWater(const T* floater) {
    if constexpr (requires { static_cast<bool>(floater->InWater); }) return floater && floater->InWater;
    else return false;
}

/// Coin.IsDead; a coin without the flag counts as alive.
template <typename T>
bool IsDead(const T& coin) {
    if constexpr (requires { static_cast<bool>(coin.IsDead); }) return coin.IsDead;
    else return false;
}
template <typename T>
void MarkDead(T& coin) {
    if constexpr (requires { coin.IsDead = true; }) coin.IsDead = true;
}
/// Coin.CointAmount, 0 without one.
template <typename T>
int CoinAmount(const T& coin) {
    if constexpr (requires { static_cast<int>(coin.CointAmount); }) return static_cast<int>(coin.CointAmount);
    else return 0;
}
/// Coin.AddTime (the coin's hide-and-respawn timer).
template <typename T>
void AddTime(T& coin) {
    if constexpr (requires { coin.AddTime(); }) coin.AddTime();
}

/// WeaponManager.prevWeapon, written when the selector has it.
template <typename T>
void SetPrevWeapon(T& w, int weapon) {
    if constexpr (requires { w.prevWeapon = weapon; }) w.prevWeapon = weapon;
}
/// WeaponManager.IsShooting; fallback is the caller's own reading of the fire input.
template <typename T>
bool IsShooting(const T& w, bool fallback) {
    if constexpr (requires { static_cast<bool>(w.IsShooting); }) return w.IsShooting;
    else return fallback;
}
/// GunManager.ClipSize, or -1 when the gun does not say (no reload can complete).
template <typename T>
int ClipSize(const T& g) {
    if constexpr (requires { static_cast<int>(g.ClipSize); }) return static_cast<int>(g.ClipSize);
    else return -1;
}

}  // namespace isles::partner
