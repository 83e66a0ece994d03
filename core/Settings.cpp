/*
 * Keeps the player's options in Prefs and applies them to the game. Prefs is the shared state:
 * button handlers only write a value there or switch panels, and the per-frame code reads it back.
 * Start loads the stored values into the sliders, and while the settings panel is visible
 * PanelStep copies the sliders to Prefs and refreshes the buttons and texts. ApplyOutputs runs
 * each frame whether or not the panel is open.
 */
#include "core/Settings.h"

#include <fmt/format.h>

#include <cmath>

#include "common/PrefsKeys.h"
#include "engine/core/Format.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Fields.h"

namespace isles {
namespace {

// Turns a key held as a string view into the std::string passed to Prefs.
std::string K(std::string_view key) { return std::string(key); }

// Widgets are optional: an unwired button is skipped, so a partial HUD still works.
void SetInteractable(const Ref<Button>& button, bool on) {
    if (button) button->interactable = on;
}

void SetActive(const Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

// The button of the current choice is not interactable, the others are; values with no button
// leave every button as it is.
template <size_t N>
void MarkChoice(const std::array<Ref<Button>, N>& buttons, int choice) {
    if (choice < 0 || choice >= static_cast<int>(N)) return;
    for (size_t i = 0; i < N; ++i) SetInteractable(buttons[i], static_cast<int>(i) != choice);
}

// Quality levels are not button positions: level 3 is button 1 and level 5 is button 2. Another
// level, such as 2, gives -1, which MarkChoice ignores.
int QualityButtonIndex(int quality) { return quality == 0 ? 0 : quality == 3 ? 1 : quality == 5 ? 2 : -1; }

}  // namespace

bool Settings::RunFirstStart(GameObject* tutorial) {
    // Begin1 marks that the defaults were stored. Any value but 0 returns early, so the player's
    // later choices are not overwritten.
    if (Prefs::GetFloat(K(PrefsKeys::Begin1)) != 0) return false;
    Prefs::SetFloat(K(PrefsKeys::SoundVolume), PrefsKeys::kFirstRunSoundVolume);
    Prefs::SetFloat(K(PrefsKeys::UIScale), PrefsKeys::kFirstRunUIScale);
    Prefs::SetInt(K(PrefsKeys::GameView), PrefsKeys::kFirstRunGameView);
    Prefs::SetInt(K(PrefsKeys::Quality), PrefsKeys::kFirstRunQuality);
    Prefs::SetFloat(K(PrefsKeys::MusicVolume), PrefsKeys::kFirstRunMusicVolume);
    if (tutorial) tutorial->SetActive(true);
    Prefs::SetFloat(K(PrefsKeys::ViewDistance), PrefsKeys::kFirstRunViewDistance);
    Prefs::SetFloat(K(PrefsKeys::ObjectDistance), PrefsKeys::kFirstRunObjectDistance);
    Prefs::SetFloat(K(PrefsKeys::Begin1), 1);
    return true;
}

void Settings::Awake() {
    // Each handler is registered under the name a HUD button refers to, so renaming one here means
    // renaming it where the button is bound.
    auto bind = [this](const char* name, void (Settings::*fn)()) {
        BindHandler(name, [this, fn](const HandlerArg&) { (this->*fn)(); });
    };
    bind("NormalGameView", &Settings::NormalGameView);
    bind("VignetteGameView", &Settings::VignetteGameView);
    bind("StylizedGameView", &Settings::StylizedGameView);
    bind("LowQuality", &Settings::LowQuality);
    bind("MediumQuality", &Settings::MediumQuality);
    bind("HighQuality", &Settings::HighQuality);
    bind("ShowFog", &Settings::ShowFog);
    bind("StopFog", &Settings::StopFog);
    bind("ShowFps", &Settings::ShowFps);
    bind("CloseFps", &Settings::CloseFps);
    bind("OpenSettingsHud", &Settings::OpenSettingsHud);
    bind("OpenPauseHud", &Settings::OpenPauseHud);
    bind("OpenControlsHud", &Settings::OpenControlsHud);
    bind("OpenReset", &Settings::OpenReset);
    bind("CloseReset", &Settings::CloseReset);
    bind("DisableTutorial", &Settings::DisableTutorial);
}

void Settings::Start() {
    // The defaults must be stored before the reads below, or a first start would load the sliders
    // with unset values.
    RunFirstStart(Tutorial.get());
    // A stored scale of 0 is replaced by 1, so that the slider also starts from a usable value.
    if (Prefs::GetFloat(K(PrefsKeys::UIScale)) == 0) Prefs::SetFloat(K(PrefsKeys::UIScale), 1);

    // The sliders must hold the stored values before the panel first opens, because PanelStep
    // writes them back to Prefs and would otherwise replace the player's settings. Setting them
    // without notification keeps change callbacks from firing during loading.
    if (SoundSlider) SoundSlider->SetValueWithoutNotify(Prefs::GetFloat(K(PrefsKeys::SoundVolume)));
    if (UISlider) UISlider->SetValueWithoutNotify(Prefs::GetFloat(K(PrefsKeys::UIScale)));
    if (ObjDistanceViewSlider) ObjDistanceViewSlider->SetValueWithoutNotify(Prefs::GetFloat(K(PrefsKeys::ObjectDistance)));
    if (DistanceViewSlider) DistanceViewSlider->SetValueWithoutNotify(Prefs::GetFloat(K(PrefsKeys::ViewDistance)));
    if (VolumeSlider) VolumeSlider->SetValueWithoutNotify(Prefs::GetFloat(K(PrefsKeys::MusicVolume)));

    WhichView = Prefs::GetInt(K(PrefsKeys::GameView));
    WhichQuality = Prefs::GetInt(K(PrefsKeys::Quality));
    QualitySettings::SetQualityLevel(WhichQuality);
    if (FpsShowText) FpsShowText->gameObject().SetActive(Prefs::GetInt(K(PrefsKeys::FPS)) != 0);
    if (TheEffects) TheEffects->ManualUpdate();
    ApplyOutputs();
}

void Settings::Update() {
    // The panel's work is skipped while it is hidden, so slider values reach Prefs only while it
    // is visible.
    if (SettingsHud && SettingsHud->activeInHierarchy()) PanelStep();
    ApplyOutputs();
    UpdateFpsText();
}

void Settings::PanelStep() {
    // The sliders are polled, not listened to, so while the panel is open they overwrite a value
    // that other code stores under the same key.
    if (SoundSlider) Prefs::SetFloat(K(PrefsKeys::SoundVolume), SoundSlider->value());
    if (UISlider) Prefs::SetFloat(K(PrefsKeys::UIScale), UISlider->value());
    if (VolumeSlider) Prefs::SetFloat(K(PrefsKeys::MusicVolume), VolumeSlider->value());

    const bool fog = Prefs::GetInt(K(PrefsKeys::Fog)) == 1;
    // Index 0 is the off button and index 1 the on button, and the one for the current state is
    // disabled: with fog on, FOGBtn[1] cannot be pressed and FOGBtn[0] can.
    SetInteractable(FOGBtn[1], !fog);
    SetInteractable(FOGBtn[0], fog);
    const bool fps = Prefs::GetInt(K(PrefsKeys::FPS)) == 1;
    SetInteractable(FPSBtn[1], !fps);
    SetInteractable(FPSBtn[0], fps);
    if (FpsShowText) FpsShowText->gameObject().SetActive(fps);

    if (TheEffects) TheEffects->ManualUpdate();
    MarkChoice(GameViewBtn, Prefs::GetInt(K(PrefsKeys::GameView)));

    // The texts show the stored values, then the sliders are stored: they lag by one frame.
    if (ViewDistanceText)
        ViewDistanceText->text = std::to_string(Mathf::RoundToInt(Prefs::GetFloat(K(PrefsKeys::ViewDistance)))) + " M";
    if (ObjViewDistanceText)
        ObjViewDistanceText->text = std::to_string(Mathf::RoundToInt(Prefs::GetFloat(K(PrefsKeys::ObjectDistance)))) + " M";
    if (DistanceViewSlider) Prefs::SetFloat(K(PrefsKeys::ViewDistance), DistanceViewSlider->value());
    if (ObjDistanceViewSlider) Prefs::SetFloat(K(PrefsKeys::ObjectDistance), ObjDistanceViewSlider->value());

    WhichQuality = Prefs::GetInt(K(PrefsKeys::Quality));
    // The quality buttons only store a number; this call is what puts a new choice into effect
    // while the panel is open.
    QualitySettings::SetQualityLevel(WhichQuality);
    MarkChoice(QualityBtns, QualityButtonIndex(WhichQuality));
}

// What the stored values drive outside this panel: the camera's far clip, fog and the HUD scale.
void Settings::ApplyOutputs() {
    if (Camera* cam = Camera::main()) {
        const float view = Prefs::GetFloat(K(PrefsKeys::ViewDistance));
        // A stored distance of 0 or less leaves the camera's own far clip in place.
        if (view > 0) cam->farClipPlane = view;
    }
    RenderSettings::fog = Prefs::GetInt(K(PrefsKeys::Fog)) == 1;
    if (HudScaler) {
        const float scale = Prefs::GetFloat(K(PrefsKeys::UIScale));
        // A larger scale gives a smaller reference height: 1.5 gives 300 and 0.5 gives 900. Zero
        // or less counts as 1, which avoids a division by zero if the slider stores 0.
        HudScaler->referenceHeight = 450.f / (scale > 0 ? scale : 1.f);
    }
}

void Settings::UpdateFpsText() {
    if (!FpsShowText || !FpsShowText->gameObject().activeInHierarchy()) return;
    // Unscaled time keeps the reading right when the game's time scale is changed or set to zero.
    fpsTime_ += Time::unscaledDeltaTime();
    ++fpsFrames_;
    // The figure is an average over at least half a second, which keeps it readable: 30 frames in
    // 0.5 seconds show as 60 FPS.
    if (fpsTime_ < 0.5f) return;
    FpsShowText->text = fmt::format("{} FPS", Format::N0(std::round(fpsFrames_ / fpsTime_)));
    fpsTime_ = 0;
    fpsFrames_ = 0;
}

// The three view numbers are also the positions in GameViewBtn, so MarkChoice can use them
// directly.
void Settings::NormalGameView() { Prefs::SetInt(K(PrefsKeys::GameView), 0); }
void Settings::VignetteGameView() { Prefs::SetInt(K(PrefsKeys::GameView), 1); }
void Settings::StylizedGameView() { Prefs::SetInt(K(PrefsKeys::GameView), 2); }
// The levels 0, 3 and 5 must stay in step with QualityButtonIndex, or the chosen button would no
// longer be marked.
void Settings::LowQuality() { Prefs::SetInt(K(PrefsKeys::Quality), 0); }
void Settings::MediumQuality() { Prefs::SetInt(K(PrefsKeys::Quality), 3); }
void Settings::HighQuality() { Prefs::SetInt(K(PrefsKeys::Quality), 5); }
// ApplyOutputs reads this value on each Update, so fog changes even with the settings panel
// closed.
void Settings::ShowFog() { Prefs::SetInt(K(PrefsKeys::Fog), 1); }
void Settings::StopFog() { Prefs::SetInt(K(PrefsKeys::Fog), 0); }
// The counter's visibility follows this value in PanelStep, so it changes while the settings panel
// is visible.
void Settings::ShowFps() { Prefs::SetInt(K(PrefsKeys::FPS), 1); }
void Settings::CloseFps() { Prefs::SetInt(K(PrefsKeys::FPS), 0); }
void Settings::OpenSettingsHud() {
    SetActive(SettingsHud, true);
    SetActive(PauseHud, false);
}
// This is the way back from both the settings and the controls panel, so it closes the two without
// checking which was open.
void Settings::OpenPauseHud() {
    SetActive(SettingsHud, false);
    SetActive(ControlsHud, false);
    SetActive(PauseHud, true);
}
void Settings::OpenControlsHud() {
    // The tutorial is closed as well, so it does not stay up together with the controls panel.
    SetActive(Tutorial, false);
    SetActive(PauseHud, false);
    SetActive(ControlsHud, true);
}
void Settings::OpenReset() { SetActive(ResetPromt, true); }
void Settings::CloseReset() { SetActive(ResetPromt, false); }
void Settings::DisableTutorial() { SetActive(Tutorial, false); }

void Settings::DeclareFields(FieldRegistry& f) {
    f.Field("WhichView", WhichView);
    f.Field("WhichQuality", WhichQuality);
}

}  // namespace isles
