#pragma once
/// Builds the parts every vehicle template shares: the root with its body, solid box and entry
/// trigger tagged "Car" (police: "CopCar"), seats with their doors, exits and the driver's and
/// passenger's hand and foot targets, camera spots, the map icon anchor, grapple points, and
/// the wheels of road vehicles.
#include <string>

#include "engine/scene/Scene.h"
#include "world/gen/VehicleCatalog.h"
#include "world/templates/LowPoly.h"

namespace isles {

class VehicleBuilder {
public:
    /// A root for the model: Rigidbody with the catalogue mass, a solid box of `size` standing on
    /// the ground at `groundClearance`, and an entry trigger around it.
    VehicleBuilder(Scene& scene, VehicleModel model, Vector3 size, float groundClearance);

    GameObject* root() const { return root_; }
    /// The object holding the visible parts.
    GameObject& body() const { return *body_; }
    const VehicleSpec& spec() const { return spec_; }

    /// A seat ("DriverSeat", "PassengerSeat") with hand and foot targets, and the door and exit
    /// spot beside it (`side` -1 left, +1 right; no door for open vehicles).
    void Seat(const std::string& role, Vector3 position, float side, bool door, Vector3 handReach, float footDrop);
    /// A wheel with its WheelCollider (its shape; the kind's drive setup tunes it) and its visible tyre.
    void Wheel(const std::string& name, Vector3 position, float radius, float width, Color rim);
    /// Follow camera spot, shop camera spot, map icon anchor and grapple points.
    void Spots(float cameraDistance, float cameraHeight);

private:
    Scene& scene_;
    const VehicleSpec& spec_;
    GameObject* root_;
    GameObject* body_;
    Vector3 size_;
    float clearance_;
};

}  // namespace isles
