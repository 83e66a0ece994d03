/*
 * Starts one asynchronous load, then rewrites the label each frame from its progress: 0.4 reads
 * "Loading 40%".
 */
#include "world/scenes/LoadingScreen.h"

#include <fmt/format.h>

#include "engine/ui/Text.h"

namespace isles {

void LoadingScreen::Start() { operation_ = SceneManager::LoadSceneAsync(SceneToLoad); }

void LoadingScreen::Update() {
    if (!operation_ || !ProgressText) return;
    ProgressText->text = fmt::format("Loading {}%", Mathf::RoundToInt(operation_->progress * 100));
}

}  // namespace isles
