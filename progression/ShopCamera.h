#pragma once
/// The showroom's orbit camera, on the orbit pivot: the pivot sits on the vehicle on show and
/// turns with the mouse (or a touch on the right half of the screen), the camera moves to the
/// preset spot of the vehicle's kind, and the view turns to the vehicle's showroom angle, or in
/// customise mode to the active part's.
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "progression/PimpPart.h"

namespace isles {

class VehicleManagerOld;
class VehicleShop;

class ShopCamera : public Behaviour {
public:
    Ref<VehicleShop> TheShop;
    float MoveSpeed = 5, RotSpeed = 5;
    /// The mouse axes this frame.
    float MouseX = 0, MouseY = 0;
    float MouseMultiplier = 1;
    /// Orbit degrees per second per unit of mouse axis.
    float RotateSpeed = 15;
    /// Pitch limits, degrees.
    float MaxX = 60, MinX = -10;
    float Xrot = 0;
    /// The camera, a child of the pivot.
    Ref<Transform> Cam;
    Ref<VehicleManagerOld> TargetVeh, PrevVeh;
    /// Preset camera spots (children of the pivot) by vehicle kind, indexed by WhichCam.
    std::vector<Ref<Transform>> VehiclePos, BoatPos, PlanePos, BikePos;
    Ref<PimpPart> TargetPimp;
    /// Touch orbit speed.
    float Touchspeed = 10;
    /// How fast the camera moves to its preset spot, units per second.
    static constexpr float kZoomSpeed = 50;

    /// The pitch rule: below 0 wraps up by 360, above 180 is kept at or above MinX + 360,
    /// otherwise at or below MaxX.
    static float ClampAngle2(float angle, float min, float max);
    /// The preset spot for a vehicle, or null when its kind has none at its WhichCam.
    Transform* PresetFor(const VehicleManagerOld& vehicle) const;

    void Awake() override;
    void LateUpdate() override;
    void DeclareFields(FieldRegistry& f) override;

private:
    Ref<PimpPart> prevPimp_;
};

}  // namespace isles
