// Customisation: browsing wraps, buying and fitting write the concatenated keys, a fitted choice
// comes back at the next start, and a stored choice out of range falls back to 0 untouched.
#include <gtest/gtest.h>

#include "EconomyScene.h"
#include "progression/PimpManager.h"

namespace isles::testing {
namespace {

// A car numbered 12 with one object part (id 1) of four choices, priced 0, 100, 200, 300.
struct CustomCar {
    explicit CustomCar(ChallengeScene& s) {
        Scene& sc = s.world.scene();
        price = Tag(sc, *s.car, 12, 0);
        Scene::ConstructionScope scope(sc);
        part = sc.Create("SpoilerPart", &s.car->transform())->AddComponent<PimpPart>();
        part->IdentityPimp = 1;
        // Browsing starts at choice 2 while a fresh install shows choice 0, so the tests can tell
        // the browsed index from the fitted one.
        part->WhichPimp = 2;
        for (int i = 0; i < 4; ++i) part->PimpObj.emplace_back(sc.Create("Variant" + std::to_string(i), &s.car->transform()));
        part->Prices = {0, 100, 200, 300};
        s.car->AddComponent<PimpManager>()->ThePimps = {part};
        s.parts.shop->TheVehicles = {s.car};
    }
    // Gives the index of the first active variant, or -1 when none is active.
    int Shown() const {
        for (int i = 0; i < 4; ++i)
            if (part->PimpObj[i]->activeSelf()) return i;
        return -1;
    }
    VehiclePrice* price;
    PimpPart* part;
};

TEST(Customise, BrowseBuyFitAndFindItFittedAtTheNextStart) {
    ScopedPrefs prefs;
    prefs.store.SetInt("12Bought", 1);
    prefs.store.SetInt("TotalMoney", 250);
    {
        ChallengeScene s;
        // The scene's constructor has just pointed Prefs at its own store, so the shared one must
        // be put back before CustomCar adds its components. The second scene below needs the same
        // step.
        Prefs::SetStore(&prefs.store);
        CustomCar car(s);
        s.world.Frames(1);
        EXPECT_EQ(prefs.store.GetInt("012Bought"), 1) << "the starting choice, under the literal 0";
        EXPECT_EQ(car.Shown(), 0) << "a fresh install shows choice 0";
        s.Press("ToggleShop");
        s.world.Frames(1);
        EXPECT_TRUE(s.Shown(s.parts.shop->CustomiseBtn));
        s.Press("TogglePimp");
        s.world.Frames(1);
        EXPECT_EQ(s.parts.shop->PimpPartNoText->text, "2/3");
        // WhichPimp goes 2, 3, 0: four choices that wrap at the top here and at the bottom with
        // the Prev below.
        s.Press("ShopNext");
        s.Press("ShopNext");
        EXPECT_EQ(car.part->WhichPimp, 0) << "Next from 3 gives 0";
        s.Press("ShopPrev");
        EXPECT_EQ(car.part->WhichPimp, 3);
        EXPECT_EQ(car.Shown(), 3) << "the browsed choice is previewed";
        s.world.Frames(1);
        EXPECT_EQ(s.parts.shop->PimpPriceText->text, "300");
        s.Press("Buy");
        EXPECT_TRUE(s.Shown(ShopOf(s)->NoMoney)) << "250 coins are short of 300";
        EXPECT_EQ(ShopOf(s)->MoreMoneyText->text, "50");
        // Prev moves from 3 to 2, which costs 200, so 250 coins become 50. The key "1212Bought" is
        // built from vehicle 12, part 1 and choice 2.
        s.Press("ShopPrev");
        s.Press("Buy");
        EXPECT_EQ(prefs.store.GetInt("1212Bought"), 1);
        EXPECT_EQ(prefs.store.GetInt("TotalMoney"), 50);
        s.world.Frames(1);
        EXPECT_EQ(s.parts.shop->PimpPriceText->text, "OWNED");
        EXPECT_TRUE(s.parts.shop->SelectBtn->interactable);
        EXPECT_FALSE(s.parts.shop->BuyBtn->interactable);
        // The fitted choice is stored under vehicle 12 followed by part 1, hence "121". Browsing
        // on to 3 afterwards changes the preview but not what is fitted.
        s.Press("Select");
        EXPECT_EQ(prefs.store.GetInt("121"), 2);
        s.Press("ShopNext");
        EXPECT_EQ(car.Shown(), 3);
        s.Press("TogglePimp");
        EXPECT_EQ(car.Shown(), 2) << "leaving shows the fitted choice again";
    }
    ChallengeScene again;
    Prefs::SetStore(&prefs.store);
    CustomCar car(again);
    again.world.Frames(1);
    EXPECT_EQ(car.Shown(), 2) << "fitted at the next start";
}

TEST(Customise, AStoredChoiceOutOfRangeShowsChoice0AndKeepsTheKey) {
    ChallengeScene s;
    // Choices run from 0 to 3, so 9 has no variant. The key is written before the car is built, as
    // if left by an earlier start.
    s.prefs.SetInt("121", 9);
    CustomCar car(s);
    s.world.Frames(1);
    EXPECT_EQ(car.Shown(), 0);
    EXPECT_EQ(s.prefs.GetInt("121"), 9);
}

TEST(Customise, AnUnownedVehicleCannotBeCustomised) {
    ChallengeScene s;
    CustomCar car(s);
    s.world.Frames(1);
    s.Press("ToggleShop");
    s.world.Frames(1);
    EXPECT_FALSE(s.Shown(s.parts.shop->CustomiseBtn));
    // ShopCar shows that the shop did open for this car, so the button is hidden for want of
    // "12Bought", not for want of a vehicle.
    EXPECT_EQ(s.player->ShopCar.get(), s.car);
}

}  // namespace
}  // namespace isles::testing
