/*
 * Runs a small map scene frame by frame and checks what the player sees of it: the minimap and
 * full map with their tap marker, the pointer arrow that guides to a target, and icons that follow
 * their owners. Tests change the player, the slider, keys or shared map state, then run frames or
 * call an update by hand so the views pick the change up before the checks. The map manager holds
 * that shared state: whether the full map is open, its scale, and the marked location, where zero
 * stands for no marker.
 */
#include <gtest/gtest.h>

#include "MapFixture.h"
#include "common/MapIcon.h"
#include "engine/core/Debug.h"
#include "progression/Challenge.h"

namespace isles {
namespace {

using testing::MapScene;

// Compares axis by axis, so the tolerance bounds each component, not the distance, and a failure
// tells which axis is off.
void ExpectNear(Vector3 a, Vector3 b, float tolerance = 0.01f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(MapViews, TheMinimapCentresOnThePlayerAndTheArrowTurnsWithTheHeading) {
    MapScene m;
    // 33 is there beside the quarter turns because a swapped axis or a rounded angle could still
    // pass at multiples of 90.
    for (float heading : {0.f, 90.f, 180.f, 270.f, 33.f}) {
        m.player->transform().SetPositionAndRotation({-240, 12, 75}, Quaternion::Euler(0, heading, 0));
        m.world.Frames(1);
        SCOPED_TRACE(heading);
        ExpectNear(m.map->transform().position(), m.PlayerAt() + m.map->Offset);
        const Transform& arrow = m.map->Arrow->transform();
        ExpectNear(arrow.position(), m.PlayerAt() + m.map->ArrowPos);
        // The -90 about x lays the arrow flat, which leaves its local z as the heading axis. At
        // heading 90 the local -y first turns to +x and the tilt keeps it there, so the tip points
        // east.
        EXPECT_LT(Quaternion::Angle(arrow.rotation(), Quaternion::Euler(-90, 0, heading)), 0.1f);
        // The arrow's tip (its local -y) lies flat and points where the player faces.
        ExpectNear(arrow.rotation() * Vector3::down(), m.player->transform().forward());
    }
    EXPECT_TRUE(m.map->SmallMapCam->gameObject().activeSelf());
    EXPECT_FALSE(m.map->FullMapCam->gameObject().activeSelf());
}

TEST(MapViews, ZoomFollowsTheSliderOnlyWhileTheFullMapIsOpen) {
    MapScene m;
    m.world.Frames(1);
    const float size = m.map->OrigiSize;
    // A base size of zero would let the doubled-size check below pass without any zoom, so the
    // test stops here.
    ASSERT_GT(size, 0);
    m.man->MapScaleSlider->SetValue(2);
    m.world.Frames(2);
    EXPECT_FLOAT_EQ(m.man->MapScale, 1) << "closed map: the slider does not zoom";

    m.ToggleMap();
    // The slider is not touched again: the 2 it was given while the map was closed takes effect
    // now.
    m.world.Frames(1);
    EXPECT_FLOAT_EQ(m.man->MapScale, 2);
    EXPECT_FLOAT_EQ(m.map->FullMapCam->orthographicSize, size * 2);
    EXPECT_TRUE(m.map->FullMapCam->gameObject().activeSelf());
    EXPECT_FALSE(m.map->SmallMapCam->gameObject().activeSelf());
    // Camera size and arrow scale grow by the same factor, so the arrow keeps its size on screen
    // at any zoom.
    ExpectNear(m.map->Arrow->transform().localScale(), m.map->OrigiArrowScale * 2);
    ExpectNear(m.map->transform().position(), m.map->FullMapOffset);

    // Keys step the same slider.
    m.world.input().SetKey(Key::Minus, true);
    m.world.Frames(1);
    m.world.input().SetKey(Key::Minus, false);
    m.world.Frames(1);
    // A larger scale means a larger camera view, so Minus zooms out by raising the number.
    EXPECT_GT(m.man->MapScale, 2);

    m.ToggleMap();
    // Closing the map keeps the zoom but gives the arrow its base size back, so the two are
    // checked separately after the slider moves.
    const float kept = m.man->MapScale;
    m.man->MapScaleSlider->SetValue(0.5f);
    m.world.Frames(2);
    EXPECT_FLOAT_EQ(m.man->MapScale, kept);
    ExpectNear(m.map->Arrow->transform().localScale(), m.map->OrigiArrowScale);
}

TEST(MapViews, TheFullMapOpensWhereItWasParkedOverThePlayer) {
    MapScene m;
    m.player->transform().SetPosition({300, 2, 400});
    m.world.Frames(1);
    m.world.input().SetKey(Key::M, true);
    m.player->transform().SetPosition({-900, 2, 50});
    // The key press and the player's jump fall in the same frame. The camera must keep the spot it
    // had from the frame before, (300, 400), and not follow to (-900, 50).
    m.world.Frames(1);
    m.world.input().SetKey(Key::M, false);
    ASSERT_TRUE(m.man->IsMap) << "M opens the full map";
    m.world.Frames(3);
    ExpectNear(m.map->FullMapCam->transform().position(), {300, 5000, 400});
}

TEST(MapViews, ATapOnTheFullMapMarksTheGroundBelowItAndClearMarkerClearsIt) {
    MapScene m;
    m.world.Frames(1);
    m.world.scene().handlers().Invoke("DisableTutorial", {});
    m.ToggleMap();
    // Taps are screen pixels and (640, 360) is the centre, so this one lands at (840, 260).
    const Vector2 tap{640 + 200, 360 - 100};
    m.Tap(tap);
    // The marker is first stored 50 below the camera, at height 4950, and not on the ground. The
    // next frame finds the ground under it and puts that in ActualPos.
    const Vector3 expected = m.map->FullMapCam->ScreenToWorldPoint({tap.x, tap.y, 50});
    ExpectNear(m.man->MapLocation, expected);
    EXPECT_NEAR(m.man->MapLocation.y, 5000 - 50, 0.01f);
    m.world.Frames(1);
    ExpectNear(m.map->ActualPos, {expected.x, MapScene::kGroundTop, expected.z}, 0.05f);
    EXPECT_TRUE(m.map->LocationPointer->activeSelf());

    // Set by hand so that the check below shows ClearMarker resetting it along with the location.
    m.man->CardHunt = true;
    m.world.scene().handlers().Invoke("ClearMarker", {});
    EXPECT_EQ(m.man->MapLocation, Vector3::zero());
    EXPECT_FALSE(m.man->CardHunt);
    m.world.Frames(1);
    EXPECT_FALSE(m.map->LocationPointer->activeSelf());
}

TEST(MapViews, TapsCountOnlyBelowTheirUpperBoundsFromTheCentre) {
    MapScene m;
    m.world.Frames(1);
    EXPECT_FALSE(m.map->TapAt({640, 360})) << "the map is closed";
    m.ToggleMap();
    // The bounds are one-sided and exclusive: 439 right of the centre counts and 440 does not, 239
    // up counts and 240 does not, while a tap near the opposite corner still counts.
    const struct {
        Vector2 offset;
        bool counts;
    } cases[] = {
        {{0, 0}, true},     {{439, 0}, true},     {{440, 0}, false},   {{0, 239}, true},
        {{0, 240}, false},  {{-639, -359}, true},  {{500, 300}, false},
    };
    for (const auto& c : cases) {
        // Without this reset, the marker of an earlier case would make a refused tap look
        // accepted.
        m.man->MapLocation = Vector3::zero();
        SCOPED_TRACE(::testing::Message() << c.offset.x << "," << c.offset.y);
        EXPECT_EQ(m.map->TapAt(Vector2{640, 360} + c.offset), c.counts);
        // Even a tap at the centre gives a location other than zero, because its height is near
        // 4950.
        EXPECT_EQ(m.man->MapLocation != Vector3::zero(), c.counts);
    }
}

TEST(MapViews, TheMarkerPulsesEverySecondWithTheZoom) {
    MapScene m;
    m.world.Frames(1);
    m.man->MapScaleSlider->SetValue(2);
    m.ToggleMap();
    m.man->MapLocation = {50, 4950, 50};
    m.world.Frames(1);
    const Vector3 base = m.map->OrigiLocationScale * 2;
    ExpectNear(m.map->LocationPointer->transform().localScale(), base);
    // Half a second in, the marker has grown. The further 0.55 s passes the one-second mark, so it
    // is early in the next pulse and smaller again.
    m.world.Seconds(0.5f);
    const float grown = m.map->LocationPointer->transform().localScale().x;
    EXPECT_GT(grown, base.x);
    EXPECT_LE(grown, base.x * 10);
    m.world.Seconds(0.55f);
    EXPECT_LT(m.map->LocationPointer->transform().localScale().x, grown) << "snapped back after a second";
}

TEST(MapViews, TheDisabledViewsFreezeAndDisableCamHidesBothCameras) {
    MapScene m;
    m.world.Frames(1);
    m.map->Disable = true;
    // The flag has to be set as well: a frame with the views enabled switches the minimap camera
    // back on, as the end of this test shows.
    m.map->DisableCam();
    const Vector3 rig = m.map->transform().position();
    m.player->transform().SetPosition({700, 2, 700});
    m.world.Frames(2);
    EXPECT_FALSE(m.map->SmallMapCam->gameObject().activeSelf());
    EXPECT_FALSE(m.map->FullMapCam->gameObject().activeSelf());
    ExpectNear(m.map->transform().position(), rig);
    m.map->Disable = false;
    m.world.Frames(1);
    EXPECT_TRUE(m.map->SmallMapCam->gameObject().activeSelf());
}

TEST(LocationPointer, TheDistanceTextIsInWholeMetresWithThousandsSeparators) {
    // Rounding comes before grouping: 999.5 becomes 1000 and only then gets its separator.
    const std::pair<float, const char*> cases[] = {{0, "0 M"}, {12.4f, "12 M"}, {12.6f, "13 M"}, {999.5f, "1,000 M"}, {23456.2f, "23,456 M"}};
    for (auto [metres, text] : cases) EXPECT_EQ(LocationPointer::DistanceText(metres), text) << metres;
}

TEST(LocationPointer, GuidesToTheMarkerAndHidesWithoutOne) {
    MapScene m;
    m.world.Frames(2);
    GameObject& body = *m.pointer->VisibleParts;
    GameObject& label = m.pointer->DistanceShow->gameObject();
    EXPECT_FALSE(body.activeSelf());
    EXPECT_FALSE(label.activeSelf());
    EXPECT_FALSE(m.pointer->TargetLocation->activeSelf());

    // A marker 150 m east of the player, as a tap leaves it: the probe drops it to the ground.
    m.man->MapLocation = m.PlayerAt() + Vector3{150, 4000, 0};
    // Opening and closing leaves the map closed, which the label needs in order to show.
    m.ToggleMap();
    m.ToggleMap();
    m.world.Frames(2);
    EXPECT_TRUE(body.activeSelf());
    EXPECT_TRUE(label.activeSelf());
    // The distance is to the marker on the ground. Measured to the raw location 4000 m up, it
    // would read about 4,003 M.
    EXPECT_EQ(m.pointer->DistanceShow->text, "150 M");
    ExpectNear(m.pointer->transform().position(), m.PlayerAt() + m.pointer->Offset + m.pointer->PlayerOffset);
    ExpectNear(m.pointer->transform().localScale(), Vector3::one() * 0.2f);
    ExpectNear(m.pointer->transform().forward(), {1, 0, 0}, 0.05f);

    // Arrived: the label stays, the arrow body goes.
    m.player->transform().SetPosition(m.PlayerAt() + Vector3{140, 0, 0});
    m.world.Frames(2);
    EXPECT_FALSE(body.activeSelf());
    EXPECT_TRUE(label.activeSelf());
    EXPECT_EQ(m.pointer->DistanceShow->text, "10 M");

    m.ToggleMap();
    EXPECT_FALSE(label.activeSelf()) << "hidden while the full map is open";
}

TEST(LocationPointer, InAChallengeItAimsAtTheNextCheckpointWithoutALabel) {
    MapScene m;
    Scene& s = m.world.scene();
    auto* challenge = s.Create("Challenge")->AddComponent<Challenge>();
    auto point = [&](const char* name, Vector3 at) {
        GameObject* go = s.Create(name);
        go->transform().SetPosition(at);
        return &go->transform();
    };
    // FirstPos and CheckPoint00 share one spot to the north and CheckPoint01 lies to the west, so
    // the arrow's direction alone tells which stage of the course it aims at.
    challenge->FirstPos = point("FirstPos", m.PlayerAt() + Vector3{0, 0, 300});
    challenge->CheckPoints = {point("CheckPoint00", m.PlayerAt() + Vector3{0, 0, 300}), point("CheckPoint01", m.PlayerAt() + Vector3{-300, 0, 0})};
    // The challenge object stays switched off; the pointer reads its fields all the same.
    challenge->gameObject().SetActive(false);
    m.man->InChallenge = true;
    m.man->TheChallenge = challenge;
    m.world.Frames(2);
    EXPECT_FALSE(m.pointer->DistanceShow->gameObject().activeSelf());
    EXPECT_TRUE(m.pointer->VisibleParts->activeSelf()) << "shown with no marker during a challenge";
    ExpectNear(m.pointer->transform().forward(), {0, 0, 1}, 0.05f);

    // Switching FirstPos off moves the aim on to CheckPoint01.
    challenge->FirstPos->gameObject().SetActive(false);
    m.world.Frames(1);
    ExpectNear(m.pointer->transform().forward(), {-1, 0, 0}, 0.05f);

    challenge->WhichGameType = 1;
    m.world.Frames(1);
    EXPECT_FALSE(m.pointer->VisibleParts->activeSelf()) << "only checkpoint races show the arrow";

    // A course with no checkpoint leaves the aim where it was.
    challenge->CheckPoints.clear();
    challenge->FirstPos->gameObject().SetActive(true);
    m.world.Frames(1);
    // FirstPos is active again to the north, yet the aim still points west.
    ExpectNear(m.pointer->transform().forward(), {-1, 0, 0}, 0.05f);
}

TEST(MapIcon, FollowsItsOwnerFlatAndGrowsWithTheOpenFullMap) {
    MapScene m;
    Scene& s = m.world.scene();
    MapIcon* icon = nullptr;
    GameObject* owner = nullptr;
    {
        Scene::ConstructionScope scope(s);
        owner = s.Create("Car");
        // The owner is tilted about all three axes, so an unrotated arrow later proves that none
        // of it is inherited.
        owner->transform().SetPositionAndRotation({10, 3, 20}, Quaternion::Euler(10, 70, 5));
        GameObject* anchor = s.Create("MapIconAnchor", &owner->transform());
        icon = anchor->AddComponent<MapIcon>();
        icon->Arrow = s.Create("Shape", &anchor->transform());
        icon->Arrow->transform().SetLocalScale({80, 80, 80});
    }
    EXPECT_EQ(icon->TheP.get(), owner) << "the parent at creation is followed";
    EXPECT_EQ(icon->transform().parent(), nullptr) << "left the owner, so switching it off keeps the icon";
    owner->SetActive(false);
    owner->transform().SetPosition({-50, 8, 5});
    // Called directly, with no frame run, so the new position and scale come from this call alone.
    icon->ManuallyUpdate();
    const Transform& arrow = icon->Arrow->transform();
    ExpectNear(arrow.position(), Vector3{-50, 8, 5} + icon->ArrowPos);
    EXPECT_EQ(arrow.rotation(), Quaternion::identity());
    ExpectNear(arrow.localScale(), {80, 80, 80});

    m.man->IsMap = true;
    m.man->MapScale = 2.5f;
    icon->ManuallyUpdate();
    // The shape's own scale times the map scale: 80 * 2.5 = 200.
    ExpectNear(arrow.localScale(), {200, 200, 200});

    // An owner that is gone takes its icon off the map; an icon without a shape does nothing.
    s.Destroy(owner);
    // The frame lets the destruction go through before the icon looks for its owner.
    m.world.Frames(1);
    icon->ManuallyUpdate();
    EXPECT_FALSE(icon->Arrow->activeSelf());
    icon->Arrow = nullptr;
    // No check follows; the call only has to return.
    icon->ManuallyUpdate();
}

}  // namespace
}  // namespace isles
