/*
 * Shows progress and a moving news line while another scene loads in the background. Awake fits
 * the canvas to the screen and picks a first news line. The first LateUpdate with loadScene unset
 * starts LoadNewScene, which reports back through TheProgress; LateUpdate shows that value and
 * slides the news between its anchor points.
 */
#include "core/LoadScene.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Fields.h"

namespace isles {

void LoadScene::Awake() {
    TheScreenResolution = {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    Debug::Logf("({}, {})", Screen::width(), Screen::height());
    // The layout is measured against a height of 450, so a screen 900 pixels high gives a factor
    // of 2.
    ScreenScaleFactor = Screen::height() / 450.f;
    if (!TheCanvas) TheCanvas = gameObject().GetComponentInParent<Canvas>();
    if (TheCanvas) TheCanvas->scaleFactor = ScreenScaleFactor;
    StartNews();
    if (loadingText) loadingText->text = kLoadingLabel;
}

void LoadScene::StartNews() {
    // With an empty list no index is valid, and LateUpdate then shows an empty text.
    randMessage = Random::Range(0, static_cast<int>(TheMessages.size()));
    if (NewsInfo && BeginPos) NewsInfo->anchoredPosition = BeginPos->anchoredPosition;
    timestamp = Time::time() + ShowTime;
}

void LoadScene::MoveNews(Ref<RectTransform>& toward, float speed) {
    if (!NewsInfo || !toward) return;
    const Vector2 from = NewsInfo->anchoredPosition, to = toward->anchoredPosition;
    const Vector2 d = to - from;
    const float step = speed * Time::deltaTime();
    // Snapping once the gap is no longer than one step prevents overshoot and keeps a zero-length
    // gap from being normalised.
    NewsInfo->anchoredPosition = d.magnitude() <= step ? to : from + d.normalized() * step;
}

void LoadScene::LateUpdate() {
    // With no news lines there is nothing to show.
    const bool hasMessage = randMessage >= 0 && randMessage < static_cast<int>(TheMessages.size());
    if (NewsInfoText) NewsInfoText->text = hasMessage ? TheMessages[randMessage] : std::string();
    if (IsNews) {
        if (Time::time() < timestamp) {
            MoveNews(TargetPos, Speed);
        } else {
            // Past the deadline the line leaves at ten times Speed; within 5 units of StartPos,
            // StartNews picks again and sets a new deadline.
            MoveNews(StartPos, 10 * Speed);
            if (NewsInfo && StartPos &&
                Vector2::Distance(NewsInfo->anchoredPosition, StartPos->anchoredPosition) < 5)
                StartNews();
        }
    }
    if (ProgressText) ProgressText->text = Format::N0(std::nearbyint(TheProgress * 100.0)) + "%";
    if (ProgressBar) ProgressBar->fillAmount = std::clamp(TheProgress, 0.f, 1.f);
    // The flag is set before the routine starts, so later frames cannot start a second load.
    if (!loadScene) {
        loadScene = true;
        if (loadingText) loadingText->text = kLoadingLabel;
        StartRoutine(LoadNewScene());
    }
    if (loadingText) loadingText->color.a = Mathf::PingPong(Time::time(), 1);
}

Routine LoadScene::LoadNewScene() {
    co_await WaitForSeconds{kStartDelay};
    auto operation = SceneManager::LoadSceneAsync(scene);
    if (!operation) {
        Debug::LogErrorf("Scene {} is not in the build", scene);
        co_return;
    }
    while (!operation->isDone) {
        TheProgress = operation->progress;
        co_await NextFrame{};
    }
    // The loop ends without copying a final value, so completion is written here.
    TheProgress = 1;
}

void LoadScene::DeclareFields(FieldRegistry& f) {
    f.Field("loadScene", loadScene);
    f.Field("scene", scene);
    f.Field("TheProgress", TheProgress);
    f.Field("ScreenScaleFactor", ScreenScaleFactor);
    f.Field("randMessage", randMessage);
}

}  // namespace isles
