/*
 * Entering the state replaces the clip on the object's AudioSource and plays it; without a source
 * nothing happens.
 */
#include "core/PlaySoundScript.h"

#include "engine/audio/AudioSource.h"

namespace isles {

void PlaySoundScript::OnStateEnter(GameObject& animatorObject) const {
    auto* source = animatorObject.GetComponent<AudioSource>();
    if (!source) return;
    source->clip = soundClip;
    source->Play();
}

}  // namespace isles
