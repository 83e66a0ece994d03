#pragma once
/// Attached to an animation state: plays a clip on the animated object's audio source when the
/// state is entered.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/scene/GameObject.h"

namespace isles {

class PlaySoundScript {
public:
    std::shared_ptr<AudioClip> soundClip;

    /// The animator entered the state on `animatorObject`.
    void OnStateEnter(GameObject& animatorObject) const;
};

}  // namespace isles
