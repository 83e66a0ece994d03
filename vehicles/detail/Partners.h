#pragma once
/// Calls into partner classes whose members arrive with their own subsystems (coins, the game
/// manager's vehicle actions, the helicopter and motorbike drive models, trailers): each call
/// compiles to nothing until the partner has the member, then to the plain access.
namespace isles::vehicle_partner {

/// Coin.IsDead, false while the coin has no such field.
template <typename T>
bool IsDead(const T& coin) {
    if constexpr (requires { coin.IsDead; }) return coin.IsDead;
    return false;
}
/// Coin.IsDead = true and Coin.AddTime().
template <typename T>
void Kill(T& coin) {
    if constexpr (requires { coin.IsDead = true; }) coin.IsDead = true;
    if constexpr (requires { coin.AddTime(); }) coin.AddTime();
}
/// Coin.CointAmount, 0 while the coin has no such field.
template <typename T>
int Amount(const T& coin) {
    if constexpr (requires { coin.CointAmount; }) return static_cast<int>(coin.CointAmount);
    return 0;
}
/// GameManager.AddFixTime().
template <typename T>
void AddFixTime(T& manager) {
    if constexpr (requires { manager.AddFixTime(); }) manager.AddFixTime();
}
/// GameManager.BoostVehicle().
template <typename T>
void BoostVehicle(T& manager) {
    if constexpr (requires { manager.BoostVehicle(); }) manager.BoostVehicle();
}
/// HelicopterController.HasDriver.
template <typename T>
void SetHasDriver(T& heli, bool value) {
    if constexpr (requires { heli.HasDriver = value; }) heli.HasDriver = value;
}
/// BikeController.PlayerOn.
template <typename T>
void SetPlayerOn(T& bike, bool value) {
    if constexpr (requires { bike.PlayerOn = value; }) bike.PlayerOn = value;
}
/// Trailer hitched: its joint to the towing vehicle exists (TheJoint).
template <typename T>
bool IsHitched(const T& trailer) {
    if constexpr (requires { static_cast<bool>(trailer.TheJoint); }) return static_cast<bool>(trailer.TheJoint);
    return false;
}
/// SafePositions / VehicleNitro ManualUpdate.
template <typename T>
void ManualUpdate(T* t) {
    if constexpr (requires(T & x) { x.ManualUpdate(); })
        if (t) t->ManualUpdate();
}

}  // namespace isles::vehicle_partner
