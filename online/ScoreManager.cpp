/*
 * Writes one static score into each manager's label every frame.
 */
#include "online/ScoreManager.h"

namespace isles {

void ScoreManager::Awake() { score = 0; }

void ScoreManager::Update() {
    if (text) text->text = "Score: " + std::to_string(score);
}

}  // namespace isles
