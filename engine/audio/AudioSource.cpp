/*
 * Keeps the playback state that AudioSystem reads when it publishes. Play, SetTime and PlayOneShot
 * talk to the mixer only by giving a voice a new serial, which makes it start that voice afresh at
 * startTime. A voice keeps its mixer slot across such restarts; stopping or unregistering gives
 * the slot back.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/scene/Fields.h"

namespace isles {
namespace {
// A rapid-fire one-shot (a gun) layers at most this many copies; the oldest is restarted.
constexpr size_t kMaxOneShots = 8;
}  // namespace

AudioSource::~AudioSource() {
    if (system_) system_->Unregister(*this);
}

uint32_t AudioSource::NextSerial() {
    static uint32_t serial = 0;
    // Zero is skipped when the counter wraps, because the mixer's per-slot records start at 0 and
    // such a play would look as if it had already ended.
    if (++serial == 0) ++serial;
    return serial;
}

void AudioSource::Play() {
    if (!clip || !isActiveAndEnabled()) return;
    voice_.clip = clip;
    voice_.volumeScale = 1;
    voice_.serial = NextSerial();
    // A stopped source starts at the position SetTime left in time_. One that is playing, or
    // paused, starts over from 0.
    voice_.startTime = playing_ ? 0 : time_;
    playing_ = true;
    paused_ = false;
    time_ = voice_.startTime;
}

void AudioSource::Stop() {
    ReleaseVoice(voice_);
    for (SourceVoice& v : oneShots_) ReleaseVoice(v);
    oneShots_.clear();
    voice_ = SourceVoice{};
    playing_ = paused_ = false;
    time_ = 0;
}

void AudioSource::Pause() {
    if (playing_) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!oneShot || !isActiveAndEnabled()) return;
    SourceVoice v;
    v.clip = std::move(oneShot);
    v.volumeScale = volumeScale;
    v.serial = NextSerial();
    if (oneShots_.size() >= kMaxOneShots) {
        v.slot = oneShots_.front().slot;  // a new serial restarts that slot
        oneShots_.erase(oneShots_.begin());
    }
    oneShots_.push_back(std::move(v));
}

void AudioSource::SetTime(float seconds) {
    float t = std::max(seconds, 0.f);
    if (playing_) {
        // The new serial makes the mixer restart the voice at the new position; a paused source
        // stays paused.
        voice_.serial = NextSerial();
        voice_.startTime = t;
    }
    time_ = t;
}

float AudioSource::DistanceGain(float distance) const {
    float lo = std::max(minDistance, 1e-4f);
    float hi = std::max(maxDistance, lo);
    // With a minDistance of 1 and a maxDistance of 500, a distance of 4 gives 0.25 and 1000 gives
    // 0.002. The lower bound on lo avoids dividing by zero.
    return lo / std::clamp(distance, lo, hi);
}

void AudioSource::OnEnable() {
    if (AudioSystem* system = AudioSystem::Current()) system->Register(*this);
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
    if (system_) system_->Unregister(*this);
}

void AudioSource::ReleaseVoice(SourceVoice& voice) {
    // The slot can only be returned while registered, so system_ must still be set here.
    if (system_ && voice.slot >= 0) system_->FreeSlot(voice.slot);
    voice.slot = -1;
}

void AudioSource::DeclareFields(FieldRegistry& fields) {
    fields.Field("volume", volume);
    fields.Field("pitch", pitch);
    fields.Field("loop", loop);
    fields.Field("playOnAwake", playOnAwake);
    fields.Field("mute", mute);
    fields.Field("spatialBlend", spatialBlend);
    fields.Field("minDistance", minDistance);
    fields.Field("maxDistance", maxDistance);
    fields.Field("panStereo", panStereo);
    fields.ReadOnly("isPlaying", [this] { return FieldValue(isPlaying()); });
    fields.ReadOnly("time", [this] { return FieldValue(time_); });
    fields.ReadOnly("clip", [this] { return FieldValue(clip ? clip->name() : std::string()); });
}

}  // namespace isles
