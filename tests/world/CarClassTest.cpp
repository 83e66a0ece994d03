// Each road car, built from its world template, at full throttle on a long flat road: it reaches
// its class's speeds.
#include <gtest/gtest.h>

#include <string>

#include "vehicles/PackCarController.h"
#include "vehicles/drive/VehicleFixture.h"
#include "world/gen/VehicleCatalog.h"
#include "world/templates/VehicleTemplates.h"

namespace isles {
namespace {

struct ClassFigures {
    VehicleModel model;
    /// 0-100 km/h in seconds, between these; a slow class gives 0 and is judged on 0-60 km/h.
    float zeroTo100Min, zeroTo100Max;
    /// 0-60 km/h upper bound (s), for every class.
    float zeroTo60Max;
    /// Speed after a long run at full throttle (km/h), between these.
    float topMin, topMax;
};

constexpr ClassFigures kFigures[] = {
    {VehicleModel::SportsCar, 3.5f, 7.5f, 4, 230, 290},
    {VehicleModel::Muscle, 4, 8, 4.5f, 190, 260},
    {VehicleModel::PoliceCar, 5, 9.5f, 5, 190, 250},
    {VehicleModel::Sedan, 6, 11, 6, 160, 220},
    {VehicleModel::Hatchback, 7, 13, 7, 135, 180},
    {VehicleModel::Buggy, 5, 11, 5.5f, 140, 190},
    {VehicleModel::Pickup, 7, 13, 7, 150, 200},
    {VehicleModel::Van, 8, 15, 8, 130, 175},
    {VehicleModel::Truck, 0, 0, 25, 85, 115},
};

TEST(CarClasses, EachCarReachesItsClassSpeedsOnAFlatRoad) {
    for (const ClassFigures& f : kFigures) {
        const std::string name = VehicleCatalog::Get(f.model).name;
        SCOPED_TRACE(name);
        testing::VehicleScene s(0.02f, {400, 1, 400});
        // The road in 400 m slabs: rays against one box kilometres long lose their precision.
        for (int k = 1; k < 12; ++k) {
            GameObject* slab = s.scene().Create("Road");
            slab->transform().SetPosition({0, -0.5f, 400.f * k});
            slab->AddComponent<BoxCollider>()->SetSize({400, 1, 400});
        }
        GameObject* car = s.scene().Instantiate(VehicleTemplates::For(f.model));
        ASSERT_NE(car, nullptr);
        car->transform().SetPosition({0, 0.2f, -190});
        car->SetActive(true);
        auto* m = car->GetComponent<VehicleManagerOld>();
        ASSERT_NE(m, nullptr);
        s.world.Seconds(1);
        s.Seat(*m);
        s.player->V = 1;

        float at60 = -1, at100 = -1;
        const int frames = static_cast<int>(70 / s.world.frameTime());
        for (int i = 1; i <= frames; ++i) {
            s.world.Frames(1);
            const float kmh = s.ForwardSpeed(*m) * 3.6f;
            if (at60 < 0 && kmh >= 60) at60 = i * s.world.frameTime();
            if (at100 < 0 && kmh >= 100) at100 = i * s.world.frameTime();
        }
        const float top = s.ForwardSpeed(*m) * 3.6f;
        ASSERT_GT(at60, 0) << "never reached 60 km/h";
        EXPECT_LT(at60, f.zeroTo60Max) << "0-60 km/h";
        if (f.zeroTo100Max > 0) {
            ASSERT_GT(at100, 0) << "never reached 100 km/h";
            EXPECT_GT(at100, f.zeroTo100Min) << "0-100 km/h quicker than its class";
            EXPECT_LT(at100, f.zeroTo100Max) << "0-100 km/h";
        }
        EXPECT_GT(top, f.topMin) << "top speed";
        EXPECT_LT(top, f.topMax) << "top speed";
        EXPECT_LT(Vector3::Angle(car->transform().forward(), Vector3::forward()), 3) << "runs straight";
        EXPECT_GT(car->transform().up().y, 0.97f) << "stays on its wheels";
        const auto* drive = car->GetComponent<PackCarController>();
        ASSERT_NE(drive, nullptr);
        EXPECT_GE(drive->Gear, 3) << "the gearbox shifted up";
    }
}

}  // namespace
}  // namespace isles
