/*
 * Checks how settings reach the prefs store and come back to the screen. The first run writes
 * defaults, a later start applies what is stored, and the open panel then syncs both ways once per
 * frame: button handlers write keys, and the frame turns keys into effects, quality level and
 * locked buttons, and stores the sliders. Stores are replaced by in-memory ones, so a test
 * controls what a start finds. The last test covers the value labels beside sliders.
 */
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "common/PrefsKeys.h"
#include "core/Settings.h"
#include "core/SliderReadout.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/UiBuilder.h"

namespace isles {
namespace {

using testing::ScopedPrefs;

/// Remembers the order keys were written in.
class RecordingStore : public MemoryPrefsStore {
public:
    std::vector<std::string> writes;
    void SetInt(const std::string& k, int v) override {
        // Logged first, then passed on to the base, so later reads still return the value.
        writes.push_back(k);
        MemoryPrefsStore::SetInt(k, v);
    }
    void SetFloat(const std::string& k, float v) override {
        writes.push_back(k);
        MemoryPrefsStore::SetFloat(k, v);
    }
};

// Begin1 marks the first run as done. Written last, it is missing if the run is cut short, and the
// next start writes all the values again.
TEST(SettingsFirstRun, WritesEveryValueWithTheMarkerLast) {
    RecordingStore store;
    Prefs::SetStore(&store);
    testing::TestWorld w;
    GameObject* tutorial = w.scene().Create("Tutorial");
    tutorial->SetActive(false);
    EXPECT_TRUE(Settings::RunFirstStart(tutorial));
    const std::vector<std::string> order{"SoundVolume", "UIScale",      "GameView",       "Quality", "MusicVolume",
                                         "ViewDistance", "ObjectDistance", "Begin1"};
    EXPECT_EQ(store.writes, order);
    EXPECT_TRUE(tutorial->activeSelf());
    EXPECT_FLOAT_EQ(store.GetFloat("MusicVolume"), 0.3f);
    EXPECT_FLOAT_EQ(store.GetFloat("ObjectDistance"), 500);
    EXPECT_EQ(store.GetInt("Quality"), 3);
    EXPECT_FLOAT_EQ(store.GetFloat("Begin1"), 1);

    store.writes.clear();
    tutorial->SetActive(false);
    EXPECT_FALSE(Settings::RunFirstStart(tutorial)) << "the second start is not a first run";
    EXPECT_TRUE(store.writes.empty());
    EXPECT_FALSE(tutorial->activeSelf());
    // The store is a local object, so Prefs has to let go of it before it is destroyed.
    Prefs::SetStore(nullptr);
}

// The settings panel with every widget, as the HUD builder makes it.
struct Panel {
    explicit Panel(testing::TestWorld& w) {
        UiBuilder ui(w.scene());
        // Settings must not start before its widgets are wired, so the whole panel is built inside
        // one scope.
        Scene::ConstructionScope scope(w.scene());
        Canvas* canvas = ui.CreateCanvas("Hud");
        Transform* root = &canvas->transform();
        GameObject* host = w.scene().Create("GameController");
        settings = host->AddComponent<Settings>();
        settings->SettingsHud = &ui.AddGroup(root, "Settings")->gameObject();
        settings->Tutorial = &ui.AddGroup(root, "Tutorial")->gameObject();
        settings->Tutorial->SetActive(false);
        // One string serves as the button's name, its label and its handler, which is why the
        // tests can invoke handlers by button name.
        auto button = [&](const char* h) { return Ref<Button>(ui.AddButton(root, h, {}, h, h)); };
        // Order matters: the stored GameView is the index of the button that gets locked, so 2
        // locks StylizedGameView.
        settings->GameViewBtn = {button("NormalGameView"), button("VignetteGameView"), button("StylizedGameView")};
        settings->QualityBtns = {button("LowQuality"), button("MediumQuality"), button("HighQuality")};
        settings->FOGBtn = {button("StopFog"), button("ShowFog")};
        settings->DistanceViewSlider = ui.AddSlider(root, "View", {}, 100, 10000, 5000, Color::white());
        settings->ObjDistanceViewSlider = ui.AddSlider(root, "Obj", {}, 50, 2000, 500, Color::white());
        settings->UISlider = ui.AddSlider(root, "UI", {}, 0.5f, 1.5f, 1, Color::white());
        settings->ViewDistanceText = ui.AddLabel(root, "ViewText", {}, "", 12);
        auto* cam = w.scene().Create("Effects")->AddComponent<CameraEffects>();
        // The normal view has no effect of its own, so effects sit one below their view number:
        // view 2 enables effect 1.
        cam->TheEffects = {cam->gameObject().AddComponent<PostEffect>(PostEffectKind::Vignette),
                           cam->gameObject().AddComponent<PostEffect>(PostEffectKind::Stylized)};
        settings->TheEffects = cam;
    }
    Settings* settings;
};

TEST(SettingsPanel, StartAppliesStoredValuesAndRepairsAZeroScale) {
    ScopedPrefs prefs;
    // With the marker present the start is not a first run, which would overwrite the values
    // stored below with defaults.
    prefs.store.SetFloat("Begin1", 1);
    prefs.store.SetFloat("UIScale", 0);
    prefs.store.SetInt("Quality", 5);
    prefs.store.SetFloat("ObjectDistance", 750);
    testing::TestWorld w;
    Panel p(w);
    w.Frames(1);
    EXPECT_FLOAT_EQ(prefs.store.GetFloat("UIScale"), 1);
    EXPECT_FALSE(p.settings->Tutorial->activeSelf()) << "no tutorial on a later start";
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 5);
    EXPECT_FLOAT_EQ(p.settings->ObjDistanceViewSlider->value(), 750);
    EXPECT_FALSE(p.settings->QualityBtns[2]->interactable);
    EXPECT_TRUE(p.settings->QualityBtns[0]->interactable);
    // The quality level is global, so it is set back for the tests that follow.
    QualitySettings::SetQualityLevel(3);
}

TEST(SettingsPanel, HandlersWriteKeysAndThePanelAppliesThem) {
    ScopedPrefs prefs;
    testing::TestWorld w;
    Panel p(w);
    w.Frames(1);
    Settings& s = *p.settings;
    auto& effects = p.settings->TheEffects->TheEffects;

    w.scene().handlers().Invoke("StylizedGameView", {});
    w.scene().handlers().Invoke("ShowFog", {});
    w.scene().handlers().Invoke("LowQuality", {});
    EXPECT_EQ(prefs.store.GetInt("GameView"), 2) << "a handler writes its key at once";
    // Within a frame the label is written from the stored distance before the slider is stored.
    // The next frame therefore stores 2000 but still shows 5000, and the one after shows 2000.
    // That is also why 2500.5 below gets two frames.
    s.DistanceViewSlider->SetValue(2000);
    w.Frames(1);
    EXPECT_FALSE(effects[0]->enabled());
    EXPECT_TRUE(effects[1]->enabled());
    EXPECT_FALSE(s.GameViewBtn[2]->interactable);
    EXPECT_TRUE(s.GameViewBtn[0]->interactable && s.GameViewBtn[1]->interactable);
    EXPECT_FALSE(s.FOGBtn[1]->interactable);
    EXPECT_TRUE(s.FOGBtn[0]->interactable);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_EQ(s.ViewDistanceText->text, "5000 M") << "the text lags the slider by one frame";
    EXPECT_FLOAT_EQ(prefs.store.GetFloat("ViewDistance"), 2000);
    w.Frames(1);
    EXPECT_EQ(s.ViewDistanceText->text, "2000 M") << "a whole number, no separator";
    s.DistanceViewSlider->SetValue(2500.5f);
    w.Frames(2);
    EXPECT_EQ(s.ViewDistanceText->text, "2500 M") << "ties round to even";
    // Back to a known value, which the closed-panel check at the end expects to find unchanged.
    s.DistanceViewSlider->SetValue(2000);
    w.Frames(1);

    // A view set by other means leaves the looks and the buttons alone.
    prefs.store.SetInt("GameView", 3);
    // View 3 has no button or effect, so the frame keeps what view 2 had set.
    w.Frames(1);
    EXPECT_TRUE(effects[1]->enabled());
    EXPECT_FALSE(s.GameViewBtn[2]->interactable);

    // With the panel closed the sliders are not stored.
    s.SettingsHud->SetActive(false);
    s.DistanceViewSlider->SetValue(900);
    w.Frames(2);
    EXPECT_FLOAT_EQ(prefs.store.GetFloat("ViewDistance"), 2000);
    QualitySettings::SetQualityLevel(3);
}

}  // namespace
}  // namespace isles

namespace isles::testing {
namespace {

// A percent label shows 100 times the value as a whole number, so 0.304 gives 30 %. A factor label
// keeps two decimals, so 1.25 gives x1.25.
TEST(SettingsReadout, ValueLabelsFollowTheirSliders) {
    TestWorld world;
    struct Case {
        SliderReadout::Style style;
        float min, max, value;
        const char* shown;
    };
    for (const Case& c : {Case{SliderReadout::Style::Percent, 0, 1, 0.304f, "30 %"}, Case{SliderReadout::Style::Percent, 0, 1, 1, "100 %"},
                          Case{SliderReadout::Style::Factor, 0.5f, 1.5f, 1.25f, "x1.25"}}) {
        GameObject* go = world.scene().Create("Slider");
        auto* slider = go->AddComponent<Slider>();
        slider->SetRange(c.min, c.max);
        slider->SetValue(c.value);
        GameObject* label = world.scene().Create("Value");
        auto* text = label->AddComponent<Text>();
        auto* readout = label->AddComponent<SliderReadout>();
        readout->source = slider;
        readout->style = c.style;
        // The label is filled in during the frame, after source and style have been set.
        world.Frames(1);
        EXPECT_EQ(text->text, c.shown);
    }
}

}  // namespace
}  // namespace isles::testing
