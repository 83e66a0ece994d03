// Buying vehicles with coins, the card vehicle's hunt, the rolling coin counter, the showroom's
// list and camera rules, and the repair shops' nearest safe point.
#include <climits>

#include <gtest/gtest.h>

#include "EconomyScene.h"
#include "common/Coin.h"
#include "progression/ShopCamera.h"
#include "vehicles/AutoShop.h"
#include "vehicles/SafePositions.h"

namespace isles::testing {
namespace {

// Walks the whole purchase for a vehicle priced 2500: the prompt, the buy part, then the purchase
// itself. A balance of exactly 2500 is enough and leaves 0; 2499 is refused with "1" missing, and
// 100 with 2500 - 100 = "2,400". A refusal leaves the balance as it was.
TEST(BuyVehicle, PaysThePriceOrSaysWhatIsMissing) {
    struct Case {
        int balance;
        bool bought;
        int left;
        const char* missing;
    };
    for (const Case& c : {Case{2500, true, 0, ""}, Case{2499, false, 2499, "1"}, Case{100, false, 100, "2,400"},
                          Case{10000, true, 7500, ""}}) {
        ChallengeScene s;
        VehiclePrice* price = Tag(s.world.scene(), *s.car, 11, 2500);
        Shop* shop = ShopOf(s);
        s.prefs.SetInt("TotalMoney", c.balance);
        s.world.Frames(1);
        s.player->ShopCar = s.car;
        // The prompt and the price are looked for only after a frame has run with ShopCar set.
        s.world.Frames(1);
        EXPECT_TRUE(s.Shown(shop->BuyPromt));
        EXPECT_EQ(shop->PriceText->text, "2,500");
        s.Press("AllowBuyVehicle");
        s.world.Frames(1);
        EXPECT_TRUE(s.Shown(shop->BuyPart));
        s.Press("BuyVehicle");
        EXPECT_EQ(price->IsBought, c.bought) << c.balance;
        EXPECT_EQ(s.Money(), c.left) << c.balance;
        EXPECT_EQ(s.Shown(shop->NoMoney), !c.bought);
        if (!c.bought) EXPECT_EQ(shop->MoreMoneyText->text, c.missing);
        // Ownership is stored under the vehicle's number followed by "Bought", here 11, so it has
        // to agree with the number given to Tag.
        EXPECT_EQ(s.prefs.GetInt("11Bought"), c.bought ? 1 : 0);
    }
}

TEST(BuyVehicle, ACardVehicleStartsItsHuntPaysNothingAndClosesTheShowroom) {
    ChallengeScene s;
    Tag(s.world.scene(), *s.car, 17, 0, true);
    VehicleShop* vs = s.parts.shop;
    // With the car as the only entry, the showroom has nothing else to offer.
    vs->TheVehicles = {s.car};
    s.prefs.SetInt("TotalMoney", 700);
    s.world.Frames(1);
    s.Press("ToggleShop");
    s.world.Frames(2);
    EXPECT_EQ(s.player->ShopCar.get(), s.car) << "the showroom offers the unowned vehicle";
    EXPECT_EQ(ShopOf(s)->PriceText->text, "收集卡片 ");
    EXPECT_EQ(ShopOf(s)->BuyText->text, " 好 ");
    // For a card vehicle the same call that normally takes coins sets the hunt's target and closes
    // the showroom. The 700 coins and the ownership entry stay untouched, as the vehicle is not
    // owned yet.
    ShopOf(s)->BuyVehicle();
    EXPECT_EQ(s.manager->HuntVehicleCards.get(), s.car);
    EXPECT_EQ(s.Money(), 700);
    EXPECT_FALSE(vs->IsShop);
    EXPECT_EQ(s.prefs.GetInt("17Bought"), 0);
}

TEST(CoinCounter, RollsFivePercentAFrameAndChimesOnlyWhileRisingByMoreThan1000) {
    ChallengeScene s;
    Shop* shop = ShopOf(s);
    s.world.Frames(1);
    // The first frame shows 5 percent of 20000, which is 1000; 8 seconds later the text must be
    // exactly 20,000 and the movement over.
    s.prefs.SetInt("TotalMoney", 20000);
    s.world.Frames(1);
    EXPECT_DOUBLE_EQ(shop->PrevMoney, 1000);
    EXPECT_TRUE(shop->StartMove);
    EXPECT_EQ(shop->TotalMoneyText->text, "1,000");
    s.world.Seconds(8);
    EXPECT_EQ(shop->TotalMoneyText->text, "20,000");
    EXPECT_FALSE(shop->StartMove);
    // The drop is 20000, far more than the 1000 threshold, so only its direction can keep
    // StartMove false.
    s.prefs.SetInt("TotalMoney", 0);
    s.world.Frames(1);
    EXPECT_FALSE(shop->StartMove) << "counting down is silent";
}

TEST(CoinBalance, ACoinCollectedAtTheTopStaysAtTheLargestInt) {
    ScopedPrefs prefs;
    prefs.store.SetInt("TotalMoney", INT_MAX - 10);
    TestWorld w;
    auto* coin = w.scene().Create("Coin")->AddComponent<Coin>();
    // Collect reports the coin's full 1000 although only 10 fit below INT_MAX; the stored balance
    // is what gets capped.
    EXPECT_EQ(coin->Collect(), 1000);
    EXPECT_EQ(prefs.store.GetInt("TotalMoney"), INT_MAX);
}

TEST(Showroom, StepsWrapAndOpeningInAnUnlistedVehicleKeepsTheSelection) {
    ChallengeScene s;
    Scene& sc = s.world.scene();
    GameObject* a = sc.Create("A");
    GameObject* b = sc.Create("B");
    VehicleShop* vs = s.parts.shop;
    // Three entries: from index 0, Next gives 1, 2 and then 0 again, and Prev goes from 0 back to
    // 2.
    vs->TheVehicles = {a, b, s.car};
    s.world.Frames(1);
    vs->Next();
    vs->Next();
    vs->Next();
    EXPECT_EQ(vs->WhichVehicle, 0) << "Next on the last selects the first";
    vs->Prev();
    EXPECT_EQ(vs->WhichVehicle, 2) << "Prev on the first selects the last";
    vs->ToggleShop();
    vs->ToggleShop();
    s.player->ForceEnterVehicle(*s.car);
    s.world.Frames(2);
    // Index 1 is not the driven car, so the 2 expected after opening can only come from finding
    // the car in the list.
    vs->WhichVehicle = 1;
    vs->ToggleShop();
    EXPECT_EQ(vs->WhichVehicle, 2) << "the car the player drives";
    // Closes the showroom again, because the selection is matched to the driven car on opening.
    vs->ToggleShop();
    vs->TheVehicles = {a, b};
    vs->WhichVehicle = 1;
    vs->ToggleShop();
    EXPECT_EQ(vs->WhichVehicle, 1);
    vs->WhichVehicle = 7;
    s.world.Frames(1);
    EXPECT_EQ(vs->ShownVehicle(), nullptr) << "an index out of range shows nothing";
}

TEST(ShowroomCamera, PitchClampAndPresetSpotsByKind) {
    struct Case {
        float angle, expected;
    };
    // Angles wrap at 360, so the lower limit of -10 appears as 350. 300 counts as -60 and is
    // raised to 350, 355 counts as -5 and stays, and 90 is cut to 60.
    for (const Case& c : {Case{-20, 350}, Case{300, 350}, Case{355, 355}, Case{40, 40}, Case{90, 60}, Case{0, 0}})
        EXPECT_FLOAT_EQ(ShopCamera::ClampAngle2(c.angle, -10, 60), c.expected) << c.angle;
    TestWorld w;
    GameObject* pivot = w.scene().Create("Pivot");
    auto* cam = pivot->AddComponent<ShopCamera>();
    cam->VehiclePos = {&w.scene().Create("Spot", &pivot->transform())->transform()};
    GameObject* car = w.scene().Create("Car");
    car->AddComponent<PackCarController>();
    auto* vm = car->AddComponent<VehicleManagerOld>();
    // The pack car with WhichCam untouched gets spot 0. WhichCam = 3 then points past the single
    // entry and must give null instead of reading beyond the array.
    EXPECT_EQ(cam->PresetFor(*vm), cam->VehiclePos[0].get());
    vm->WhichCam = 3;
    EXPECT_EQ(cam->PresetFor(*vm), nullptr) << "a spot past the array is no spot";
}

TEST(RepairShops, ThePlayersVehicleTakesTheNearestShopsSafePoint) {
    ChallengeScene s;
    Scene& sc = s.world.scene();
    auto* safe = s.car->AddComponent<SafePositions>();
    auto shop = [&](Vector3 at) {
        GameObject* go = sc.Create("AutoShop");
        go->transform().SetPosition(at);
        auto* a = go->AddComponent<AutoShop>();
        a->SafePoint = &sc.Create("SafePoint", &go->transform())->transform();
        return a;
    };
    AutoShop* far = shop({300, 0, 0});
    AutoShop* near = shop({-40, 0, 0});
    s.world.Frames(1);
    s.player->ForceEnterVehicle(*s.car);
    s.world.Frames(2);
    far->UpdateManually();
    EXPECT_EQ(safe->SafePoint.get(), far->SafePoint.get());
    near->UpdateManually();
    // The far shop runs last on purpose: the safe point must go to the nearer shop, not to
    // whichever updated most recently.
    far->UpdateManually();
    EXPECT_EQ(safe->SafePoint.get(), near->SafePoint.get()) << "the nearer shop wins";
    // Once the near shop is destroyed, its smaller distance must no longer keep the far one from
    // taking over.
    Destroy(&near->gameObject());
    s.world.Frames(1);
    far->UpdateManually();
    EXPECT_EQ(safe->SafePoint.get(), far->SafePoint.get()) << "a shop that is gone counts as unset";
}

}  // namespace
}  // namespace isles::testing
