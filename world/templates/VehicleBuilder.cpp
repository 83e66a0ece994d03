/*
 * Lays out a vehicle's skeleton in the root's own space, where y 0 is the ground or water line, +z
 * the front and +x the right. The constructor makes the root with its physics and an empty Body
 * marker; it also stores the size and clearance from which Seat and Spots later measure exits,
 * doors and cameras. Seat, Wheel and Spots don't depend on each other, so a template may call them
 * in any order.
 */
#include "world/templates/VehicleBuilder.h"

#include <algorithm>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "world/templates/Layers.h"

namespace isles {
namespace {

constexpr float kTriggerMargin = 1.5f;

}  // namespace

VehicleBuilder::VehicleBuilder(Scene& scene, VehicleModel model, Vector3 size, float groundClearance)
    : scene_(scene), spec_(VehicleCatalog::Get(model)), size_(size), clearance_(groundClearance) {
    root_ = scene.Create(spec_.name);
    root_->layer = layers::kDefault;
    if (spec_.kind != VehicleKind::Trailer) root_->tag = model == VehicleModel::PoliceCar ? "CopCar" : "Car";
    auto* rb = root_->AddComponent<Rigidbody>();
    rb->mass = spec_.massKg;
    rb->drag = 0.05f;
    rb->angularDrag = 0.5f;
    // Boats and seaplanes rest on the water until the floating-bodies component holds them up.
    bool floats = spec_.kind == VehicleKind::Boat || spec_.kind == VehicleKind::Seaplane || spec_.kind == VehicleKind::HullBoat;
    rb->isKinematic = floats;
    Vector3 center{0, groundClearance + size.y * 0.5f, 0};
    auto* solid = root_->AddComponent<BoxCollider>();
    solid->SetSize(size);
    solid->SetCenter(center);
    // The enter trigger reaches down past the wheels or floats, so a player standing on the
    // ground, or swimming, beside a high-built vehicle (a seaplane on the water) is inside it.
    auto* trigger = root_->AddComponent<BoxCollider>();
    // The margin is 1.5 on each side but half that above and below. A 1.2 high car at clearance
    // 0.204 gets top 2.154 and bottom -0.75; a hull at clearance -0.4 gets bottom -1.15.
    const float top = groundClearance + size.y + kTriggerMargin * 0.5f;
    const float bottom = std::min(groundClearance, 0.f) - kTriggerMargin * 0.5f;
    trigger->SetSize({size.x + 2 * kTriggerMargin, top - bottom, size.z + 2 * kTriggerMargin});
    trigger->SetCenter({0, (top + bottom) * 0.5f, 0});
    trigger->SetTrigger(true);
    body_ = LowPoly::Marker(*root_, "Body", {});
}

void VehicleBuilder::Seat(const std::string& role, Vector3 position, float side, bool door, Vector3 handReach, float footDrop) {
    GameObject* seat = LowPoly::Marker(*root_, role + "Seat", position);
    LowPoly::Marker(*seat, role + "LeftHand", {-handReach.x, handReach.y, handReach.z});
    LowPoly::Marker(*seat, role + "RightHand", {handReach.x, handReach.y, handReach.z});
    LowPoly::Marker(*seat, role + "LeftFoot", {-0.18f, -footDrop, 0.55f});
    LowPoly::Marker(*seat, role + "RightFoot", {0.18f, -footDrop, 0.55f});
    // 0.9 from the side clears the solid box but stays inside the trigger, which reaches 1.5, so
    // someone who has just got out can get in again.
    float out = size_.x * 0.5f + 0.9f;
    LowPoly::Marker(*root_, role + "Exit", {side * out, clearance_ * 0.2f, position.z});
    if (door) {
        GameObject* hinge = LowPoly::Marker(*root_, role + "Door", {side * size_.x * 0.5f, position.y - 0.1f, position.z + 0.55f});
        // The panel is 1.1 long and set back 0.55, so its front edge lies on the hinge and turning
        // the hinge swings the door.
        LowPoly::Part(*hinge, "Panel", Shape::Box, {0, 0, -0.55f}, {0.08f, 0.7f, 1.1f},
                   LowPoly::Paint(Color::FromBytes(40, 44, 52)));
    }
}

void VehicleBuilder::Wheel(const std::string& name, Vector3 position, float radius, float width, Color rim) {
    GameObject* w = LowPoly::Marker(*root_, name, position);
    auto* wc = w->AddComponent<WheelCollider>();
    wc->radius = radius;
    LowPoly::Part(*w, "Tyre", Shape::Cylinder, {}, {radius * 2, width, radius * 2}, Color::FromBytes(28, 28, 30), {0, 0, 90});
    // Pushed outward by 5% of the width and made 4% wider than the tyre, so the rim shows on the
    // outer face.
    LowPoly::Part(*w, "Rim", Shape::Cylinder, {Mathf::Sign(position.x) * width * 0.05f, 0, 0},
               {radius * 1.1f, width * 1.04f, radius * 1.1f}, rim, {0, 0, 90});
}

void VehicleBuilder::Spots(float cameraDistance, float cameraHeight) {
    float top = clearance_ + size_.y;
    LowPoly::Marker(*root_, "CameraSpot", {0, top + cameraHeight, -size_.z * 0.5f - cameraDistance});
    LowPoly::Marker(*root_, "ShopCameraSpot", {size_.x * 1.6f + 3, top + 1.2f, size_.z * 0.9f + 2}, {10, 215, 0});
    GameObject* icon = LowPoly::Marker(*root_, "MapIconAnchor", {0, top + 30, 0});
    icon->layer = layers::kMapIcons;
    LowPoly::Marker(*root_, "GrapplePointFront", {0, clearance_ + size_.y * 0.5f, size_.z * 0.5f});
    LowPoly::Marker(*root_, "GrapplePointBack", {0, clearance_ + size_.y * 0.5f, -size_.z * 0.5f});
    // Set 0.2 ahead of the solid box, so a ray cast forward from here doesn't start inside it.
    LowPoly::Marker(*root_, "RayFront", {0, clearance_ + size_.y * 0.4f, size_.z * 0.5f + 0.2f});
}

}  // namespace isles
