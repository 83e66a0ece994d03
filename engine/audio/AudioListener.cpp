/*
 * Keeps the listener on the current system's list while enabled; unregistering in the destructor
 * too prevents a dangling pointer there.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"

namespace isles {

AudioListener::~AudioListener() {
    if (system_) system_->Unregister(*this);
}

void AudioListener::OnEnable() {
    if (AudioSystem* system = AudioSystem::Current()) system->Register(*this);
}

void AudioListener::OnDisable() {
    if (system_) system_->Unregister(*this);
}

}  // namespace isles
