#pragma once
/// The loading screen: loads the game scene asynchronously with a progress read-out, a
/// rotating news line and a blinking "loading" label.
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace isles {

class LoadScene : public Behaviour {
public:
    /// Loading has started.
    bool loadScene = false;
    /// Build index of the scene to load.
    int scene = 1;
    Ref<Text> loadingText;
    /// 0..1.
    float TheProgress = 0;
    Ref<Text> ProgressText;
    /// The bar filled to the progress.
    Ref<Image> ProgressBar;
    /// The news ticker is on.
    bool IsNews = true;
    Ref<RectTransform> NewsInfo;
    Ref<RectTransform> TargetPos, StartPos, BeginPos;
    float Speed = 10;
    float ShowTime = 5;
    float timestamp = 0;
    Vector2 TheScreenResolution{};
    float ScreenScaleFactor = 1;
    /// The news lines.
    std::vector<std::string> TheMessages;
    int randMessage = 0;
    Ref<Text> NewsInfoText;
    /// The canvas the screen scale factor is applied to.
    Ref<Canvas> TheCanvas;

    /// The label shown while loading.
    static constexpr const char* kLoadingLabel = "加载... ";
    /// Seconds the screen shows before the load starts.
    static constexpr float kStartDelay = 3;

    /// The loading routine: waits, then loads `scene` and follows its progress.
    Routine LoadNewScene();
    /// Picks a news line and starts it from BeginPos.
    void StartNews();

    void Awake() override;
    void LateUpdate() override;
    void DeclareFields(FieldRegistry& f) override;

private:
    void MoveNews(Ref<RectTransform>& toward, float speed);
};

}  // namespace isles
