#pragma once
/// Calls into partner classes whose operations arrive with their own subsystems: each call
/// compiles to nothing until the partner class has the member, then to the plain call.
namespace isles::partner {

/// MapIcon.ManuallyUpdate.
template <typename T>
void ManuallyUpdate(T* t) {
    if constexpr (requires(T & x) { x.ManuallyUpdate(); })
        if (t) t->ManuallyUpdate();
}
/// AutoShop.UpdateManually.
template <typename T>
void UpdateManually(T* t) {
    if constexpr (requires(T & x) { x.UpdateManually(); })
        if (t) t->UpdateManually();
}
/// VehiclePrice / SafePositions ManualUpdate.
template <typename T>
void ManualUpdate(T* t) {
    if constexpr (requires(T & x) { x.ManualUpdate(); })
        if (t) t->ManualUpdate();
}
/// VehicleManagerOld.DropLaggage.
template <typename T>
void DropLaggage(T* t) {
    if constexpr (requires(T & x) { x.DropLaggage(); })
        if (t) t->DropLaggage();
}
/// MapCam.DisableCam.
template <typename T>
void DisableCam(T* t) {
    if constexpr (requires(T & x) { x.DisableCam(); })
        if (t) t->DisableCam();
}

}  // namespace isles::partner
