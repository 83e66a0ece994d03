// The character model's rider pose: riding a motorbike switches the model to the biker machine
// and turns the rider pose on; any other seat or none switches both back.
#include <gtest/gtest.h>

#include "PlayerFixture.h"
#include "characters/CharacterAnimator.h"
#include "vehicles/BikeController.h"
#include "vehicles/bike/BikerAnim.h"

namespace isles::testing {
namespace {

TEST(ModelBiker, RidingABikeSwitchesToTheBikerMachineAndPose) {
    PlayerScene s;
    GameObject* bike = s.Vehicle("Bike", {10, 0.75f, 0});
    bike->AddComponent<BikeController>()->SetEnabled(false);
    GameObject* car = s.Vehicle("Car", {-10, 0.75f, 0});
    ASSERT_NE(s.model->BikerAnim.get(), nullptr);
    auto* pose = dynamic_cast<BikerAnim*>(s.model->BikerAnim.get());
    ASSERT_NE(pose, nullptr);

    struct Case {
        const char* seat;
        GameObject* vehicle;
        bool biker;
    };
    for (const Case c : {Case{"bike", bike, true}, Case{"car", car, false}, Case{"on foot", nullptr, false},
                         Case{"bike again", bike, true}}) {
        s.player->TheVehicle = c.vehicle;
        s.player->InVehicle = c.vehicle != nullptr;
        s.model->ManualUpdate();
        const auto expected = c.biker ? CharacterAnimator::Biker() : CharacterAnimator::OnFoot();
        EXPECT_EQ(s.anim().runtimeAnimatorController(), expected) << c.seat;
        EXPECT_EQ(pose->enabled(), c.biker) << c.seat;
    }
    EXPECT_EQ(pose->Bike.get(), bike->GetComponent<BikeController>());
    EXPECT_EQ(pose->Spine.get(), s.model->Spine.get());
}

}  // namespace
}  // namespace isles::testing
