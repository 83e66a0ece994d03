// A boarded rider sits in the seat: hips on the seat marker, and inside closed cabins the whole
// model stays below the roof.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "PlayerFixture.h"
#include "engine/render/MeshRenderer.h"
#include "world/templates/VehicleTemplates.h"

namespace isles::testing {
namespace {

/// Lowest and highest point of every mesh under `part`, in the vehicle's own axes.
struct Span {
    // The limits start inverted so that the first vertex replaces both: heights 0.4 and 1.6 give
    // exactly that span. A part without vertices keeps the inverted values, so a roof with no mesh
    // fails the head check instead of passing it.
    float bottom = std::numeric_limits<float>::max(), top = std::numeric_limits<float>::lowest();
};

// Each vertex goes from mesh space to world space and then into the vehicle's axes, so the
// vehicle's position and tilt drop out. With an upright, unscaled vehicle at y = 0.5, a vertex at
// world height 1.7 counts as 1.2. Spans taken with the same vehicle can be compared directly.
Span HeightSpan(GameObject& part, const Transform& vehicle) {
    Span s;
    for (MeshRenderer* r : part.GetComponentsInChildren<MeshRenderer>()) {
        if (!r->mesh) continue;
        for (Vector3 v : r->mesh->vertices) {
            const float y = vehicle.InverseTransformPoint(r->transform().TransformPoint(v)).y;
            s.bottom = std::min(s.bottom, y);
            s.top = std::max(s.top, y);
        }
    }
    return s;
}

struct SeatCase {
    VehicleModel model;
    /// The part that closes the cabin over the driver; empty where the rider sits in the open.
    const char* roof;
};

// The part names must match the templates. Each one is looked up and asserted, so renaming a cabin
// part fails its row and does not silently skip the roof check.
constexpr SeatCase kSeats[] = {
    {VehicleModel::SportsCar, "Cabin"},  {VehicleModel::Sedan, "Cabin"},      {VehicleModel::Hatchback, "Cabin"},
    {VehicleModel::Van, "Cabin"},        {VehicleModel::PoliceCar, "Cabin"},  {VehicleModel::Muscle, "Cabin"},
    {VehicleModel::Pickup, "Cabin"},     {VehicleModel::Truck, "Cab"},        {VehicleModel::Buggy, "RollTop"},
    {VehicleModel::StreetBike, ""},      {VehicleModel::DirtBike, ""},        {VehicleModel::Speedboat, ""},
    {VehicleModel::JetSki, ""},          {VehicleModel::FishingBoat, "Wheelhouse"},
    {VehicleModel::Seaplane, "Canopy"},  {VehicleModel::PropPlane, "Canopy"}, {VehicleModel::Jet, "Canopy"},
    {VehicleModel::Helicopter, "Cabin"}, {VehicleModel::RescueHelicopter, "Cabin"},
};

// Each kind gets its own scene, so no rider or vehicle carries over. The vehicle has half a second
// to settle before boarding, and the rider a full second to take the seated pose before anything
// is measured.
TEST(SeatedRider, SitsOnTheSeatAndUnderTheRoofOfEveryVehicleKind) {
    for (const SeatCase& c : kSeats) {
        SCOPED_TRACE(VehicleCatalog::Get(c.model).name);
        PlayerScene s;
        GameObject* v = s.world.scene().Instantiate(VehicleTemplates::For(c.model));
        ASSERT_NE(v, nullptr);
        v->transform().SetPosition({0, 0.5f, 0});
        v->SetActive(true);
        s.world.Seconds(0.5f);
        s.player->ForceEnterVehicle(*v);
        s.world.Seconds(1);
        ASSERT_TRUE(s.player->InVehicle);

        const Transform& frame = v->transform();
        Transform* seat = v->transform().Find("DriverSeat");
        ASSERT_NE(seat, nullptr);
        ASSERT_NE(s.model->Hips.get(), nullptr);
        // Both points are converted before subtracting, which gives the offset along the vehicle's
        // axes. The limit applies to the full distance: 0.15 m up and 0.1 m back make about 0.18 m
        // and still pass.
        const Vector3 hipsOnSeat = frame.InverseTransformPoint(s.model->Hips->position()) - frame.InverseTransformPoint(seat->position());
        EXPECT_LT(hipsOnSeat.magnitude(), 0.2f) << "hips " << hipsOnSeat.y << " m above the seat";

        const Span rider = HeightSpan(s.model->gameObject(), frame);
        if (*c.roof) {
            Transform* roof = v->transform().Find(c.roof);
            ASSERT_NE(roof, nullptr) << c.roof;
            EXPECT_LT(rider.top, HeightSpan(roof->gameObject(), frame).top) << "the head stays under the " << c.roof << " (" << rider.top << " m)";
        }
        // Heights count from the vehicle's origin, and the rider may reach up to 0.1 m below it.
        EXPECT_GT(rider.bottom, -0.1f) << "the rider's legs stay above the ground (" << rider.bottom << " m)";
    }
}

}  // namespace
}  // namespace isles::testing
