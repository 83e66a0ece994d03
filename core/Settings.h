#pragma once
/// The settings panel: first-run values, volumes, interface scale, view and object distance,
/// fog, frame counter, game-view look and quality level, all kept in the prefs store.
#include <array>

#include "core/CameraEffects.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "water/OceanManager.h"

namespace isles {

class Settings : public Behaviour {
public:
    Ref<GameObject> SettingsHud, PauseHud;
    /// Low, medium, high.
    std::array<Ref<Button>, 3> QualityBtns;
    /// On, off.
    std::array<Ref<Button>, 2> FPSBtn;
    std::array<Ref<Button>, 2> FOGBtn;
    /// Normal, vignette, stylized.
    std::array<Ref<Button>, 3> GameViewBtn;
    /// Plain, authored sea look: they call the ocean manager's UpdateWater with 0 and 1.
    std::array<Ref<Button>, 2> OceanBtn;
    int WhichView = 0;
    int WhichQuality = 0;
    Ref<Slider> DistanceViewSlider, ObjDistanceViewSlider, VolumeSlider, SoundSlider, UISlider;
    Ref<Text> ViewDistanceText, ObjViewDistanceText;
    /// The frame-rate counter.
    Ref<Text> FpsShowText;
    Ref<GameObject> Tutorial;
    /// The keys panel, opened from the pause panel and from the welcome panel.
    Ref<GameObject> ControlsHud;
    Ref<GameObject> PauseObj;
    Ref<CameraEffects> TheEffects;
    /// Confirmation panel for resetting all progress.
    Ref<GameObject> ResetPromt;
    /// The sea look the two sea buttons switch.
    Ref<OceanManager> TheOcean;
    /// The HUD canvas scaler the interface scale applies to (none: the scale is only stored).
    Ref<CanvasScaler> HudScaler;

    // Button handlers: each writes one key (or toggles one panel).
    void NormalGameView();
    void VignetteGameView();
    void StylizedGameView();
    void LowQuality();
    void MediumQuality();
    void HighQuality();
    void ShowFog();
    void StopFog();
    void ShowFps();
    void CloseFps();
    void OpenSettingsHud();
    void OpenPauseHud();
    void OpenControlsHud();
    void OpenReset();
    void CloseReset();
    void DisableTutorial();

    /// Writes the first-run values when "Begin1" reads 0; "Begin1" is written last, so a run
    /// cut short repeats the whole first-run path.
    static bool RunFirstStart(GameObject* tutorial);

    void Awake() override;
    void Start() override;
    void Update() override;
    void DeclareFields(FieldRegistry& f) override;

private:
    void PanelStep();
    void ApplyOutputs();
    void UpdateFpsText();
    float fpsTime_ = 0;
    int fpsFrames_ = 0;
};

}  // namespace isles
