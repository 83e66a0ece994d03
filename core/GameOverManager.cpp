/*
 * Polls health each frame, setting the trigger again while it stays at or below zero.
 */
#include "core/GameOverManager.h"

namespace isles {

void GameOverManager::Update() {
    if (playerHealth && anim && playerHealth->currentHealth <= 0) anim->SetTrigger("GameOver");
}

}  // namespace isles
