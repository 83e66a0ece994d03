/*
 * Tests the parts of the game that surround play: the loading screen, the account screens, the
 * screen wipe, the music and the frame rate. The tests build small scenes by hand, wire the fields
 * that the component needs and step the clock, some with frames of 0.1 seconds so that waits of
 * seconds take few steps. Screen size and target frame rate are static state shared between tests,
 * so the tests that change them set them again before they end.
 */
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "core/AppControls.h"
#include "core/LoadScene.h"
#include "core/MusicManager.h"
#include "common/Transition.h"
#include "core/UIManager.h"
#include "engine/core/Debug.h"
#include "engine/core/Screen.h"
#include "engine/scene/Application.h"
#include "engine/ui/UiBuilder.h"

namespace isles {
namespace {

TEST(LoadScreen, ScalesForA450HighScreenAndLoadsTheGameSceneAfterThreeSeconds) {
    testing::TestWorld w(0.1f);
    Screen::SetSize(1600, 900);
    LoadScene* load = nullptr;
    w.engine().RegisterScene(0, "loading", [&](Scene& scene) {
        UiBuilder ui(scene);
        Canvas* canvas = ui.CreateCanvas("Loading");
        load = canvas->gameObject().AddComponent<LoadScene>();
        load->loadingText = ui.AddLabel(&canvas->transform(), "Label", {}, "", 14);
        load->NewsInfoText = ui.AddLabel(&canvas->transform(), "News", {}, "old", 14);
    });
    w.engine().RegisterScene(1, "game", [](Scene& scene) { scene.Create("GameRoot"); });
    ASSERT_TRUE(w.engine().LoadSceneImmediate(0));
    // The size changes after the scene has loaded, yet the factor stays at 900 / 450 = 2 and does
    // not become 720 / 450 = 1.6: it was taken at load. This also restores the size for later
    // tests.
    Screen::SetSize(1280, 720);
    EXPECT_FLOAT_EQ(load->ScreenScaleFactor, 2);
    EXPECT_FLOAT_EQ(load->gameObject().GetComponent<Canvas>()->scaleFactor, 2);
    EXPECT_EQ(load->loadingText->text, LoadScene::kLoadingLabel);

    w.Frames(1);
    EXPECT_TRUE(load->loadScene);
    EXPECT_EQ(load->NewsInfoText->text, "") << "no news lines, no news";
    // Together with the first frame this makes 2.6 seconds, short of the three-second wait; the
    // next two seconds carry it past. From then on the loading scene is gone, so load must not be
    // used.
    w.Seconds(2.5f);
    EXPECT_EQ(w.scene().buildIndex, 0);
    w.Seconds(2);
    EXPECT_EQ(w.scene().buildIndex, 1);
    EXPECT_NE(w.scene().Find("GameRoot"), nullptr);
}

TEST(AccountScreens, ASecondManagerRemovesItself) {
    testing::TestWorld w;
    auto* first = w.scene().Create("A")->AddComponent<UIManager>();
    ScopedLogCapture cap;
    GameObject* second = w.scene().Create("B");
    second->AddComponent<UIManager>();
    // The second manager's object is gone after this frame, while the instance still points to the
    // first.
    w.Frames(1);
    EXPECT_EQ(UIManager::instance.get(), first);
    EXPECT_TRUE(cap.Contains("Instance already exists, destroying object!"));
    EXPECT_EQ(w.scene().Find("B"), nullptr);

    first->loginUI = w.scene().Create("Login");
    first->scoreboardUI = w.scene().Create("Scores");
    first->ScoreboardScreen();
    EXPECT_FALSE(first->loginUI->activeSelf());
    EXPECT_TRUE(first->scoreboardUI->activeSelf());
}

TEST(ScreenTransition, WipesFromFullToEmptyAndRestarts) {
    testing::TestWorld w(0.1f);
    UiBuilder ui(w.scene());
    Canvas* canvas = ui.CreateCanvas("Overlay");
    auto* t = canvas->gameObject().AddComponent<Transition>();
    t->TransitionHolder = &ui.AddGroup(&canvas->transform(), "Holder")->gameObject();
    t->Bg = {ui.AddRect(&canvas->transform(), "Bg", {}, Color::black())};
    t->TransitionTime = 2;
    t->AddTime();
    w.Frames(1);
    EXPECT_TRUE(t->TransitionHolder->activeSelf());
    EXPECT_NEAR(t->Bg[0]->fillAmount, 1, 1e-4f);
    w.Seconds(1);
    // One frame of 0.1 seconds moves a two-second wipe by 0.05, so the tolerance allows for about
    // one frame either way.
    EXPECT_NEAR(t->Bg[0]->fillAmount, 0.5f, 0.06f);
    t->AddTime();
    w.Frames(1);
    EXPECT_NEAR(t->Bg[0]->fillAmount, 1, 1e-4f) << "a second wipe starts from full";
    w.Seconds(2.2f);
    EXPECT_FALSE(t->TransitionHolder->activeSelf());

    // A zero duration would make the progress a division by zero. NaN compares unequal to
    // everything, so it would fail the check below.
    t->TransitionTime = 0;
    w.Frames(1);
    EXPECT_EQ(t->NormalizedTime, 0) << "never NaN";
}

TEST(Music, CountdownCueByCounterBand) {
    // Cue 3 starts early, at 2.8. Below that the cases round down: 2.79 gives 2, 0.99 gives 0 and
    // -0.01 gives -1.
    const std::pair<float, int> cases[] = {{3, 3}, {2.8f, 3}, {2.79f, 2}, {2, 2}, {1.5f, 1}, {0.99f, 0}, {0, 0}, {-0.01f, -1}};
    for (const auto& [t, cue] : cases) EXPECT_EQ(MusicManager::CueFor(t), cue) << t;
}

TEST(Music, FilterOnFootAndVolumeFromSettings) {
    testing::CoreScene s;
    s.Build();
    Prefs::SetFloat("MusicVolume", 0.3f);
    GameObject* music = s.Object("Music", {});
    auto* mm = music->AddComponent<MusicManager>();
    mm->DefaultMusic = music->AddComponent<AudioSource>();
    mm->DefaultMusicFilter = music->AddComponent<AudioLowPassFilter>();
    s.world.Frames(1);
    EXPECT_TRUE(mm->DefaultMusicFilter->enabled());
    EXPECT_FLOAT_EQ(mm->DefaultMusic->volume, 0.3f);
    s.player->TheVehicle = s.Object("Car", {});
    s.player->InVehicle = true;
    s.world.Frames(1);
    EXPECT_FALSE(mm->DefaultMusicFilter->enabled());
}

TEST(AppShell, GameScenesTarget60Fps) {
    testing::TestWorld w;
    // Starting from -1 shows that the 60 comes from adding AppControls; no frame has to run for
    // it.
    Application::SetTargetFrameRate(-1);
    w.scene().Create("App")->AddComponent<AppControls>();
    EXPECT_EQ(Application::targetFrameRate(), 60);
    Application::SetTargetFrameRate(-1);
}

}  // namespace
}  // namespace isles
