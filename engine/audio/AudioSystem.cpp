/*
 * Links the registered sources to the mixer. Each frame, Sync reads back what the mixer has
 * finished, publishes a complete new snapshot and now and then lets go of unused clips. A voice
 * takes a mixer slot when first published and keeps it until it ends or is released. Snapshots
 * hold raw clip pointers, so clips_ shares ownership of each published clip until the mixer has
 * dropped it. Without a device, mixing runs on the calling thread, driven by frame time or by
 * MixForTest.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioLowPassFilter.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SdlAudioOutput.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace isles {
namespace {

// Clips nothing played in the latest snapshot are let go this often (in published frames).
constexpr uint64_t kReleaseEvery = 60;

// Non-finite input is caught first because std::clamp would pass NaN through into the mix.
float Unit(float v) { return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f; }
// Infinity also becomes lo, not hi, so an infinite pitch holds the sound at 0.
float Finite(float v, float lo, float hi) { return std::isfinite(v) ? std::clamp(v, lo, hi) : lo; }

}  // namespace

AudioSystem::AudioSystem(Options options)
    : options_(options), backend_(options.backend), mixer_(std::max(options.sampleRate, 8000)) {
    for (int i = 0; i < kMaxVoices; ++i) freeSlots_.push_back(i);
    if (backend_ == AudioBackend::Device) {
        output_ = SdlAudioOutput::Open(mixer_, mixer_.sampleRate(), std::clamp(options.bufferFrames, 64, 8192));
        if (!output_) {
            Debug::LogError("audio: running without sound");
            backend_ = AudioBackend::Null;
            // Mixing then follows frame time, so sounds still advance and end although nothing is
            // heard.
            options_.nullFollowsFrameTime = true;
        }
    }
    if (!output_) {
        output_ = std::make_unique<NullAudioOutput>();
        scratch_.resize(2 * static_cast<size_t>(std::clamp(options.bufferFrames, 64, 8192)));
    }
    // Sources and listeners switched on before the system existed.
    if (Engine::HasCurrent()) {
        for (AudioSource* s : Engine::Current().scene().FindObjectsOfType<AudioSource>())
            if (s->isActiveAndEnabled()) Register(*s);
        for (AudioListener* l : Engine::Current().scene().FindObjectsOfType<AudioListener>())
            if (l->isActiveAndEnabled()) Register(*l);
    }
}

AudioSystem::~AudioSystem() {
    output_.reset();  // the audio thread stops before anything it reads goes away
    // Sources may outlive the system. Clearing their slots keeps them from using numbers that
    // would mean nothing to another system.
    for (AudioSource* s : sources_) {
        s->system_ = nullptr;
        s->voice_.slot = -1;
        for (SourceVoice& v : s->oneShots_) v.slot = -1;
    }
    for (AudioListener* l : listeners_) l->system_ = nullptr;
}

AudioSystem* AudioSystem::Current() {
    return Engine::HasCurrent() ? Engine::Current().GetSystem<AudioSystem>() : nullptr;
}

void AudioSystem::EndFrame() {
    // The clock runs before Sync, so the positions read back this frame include its time. Unscaled
    // time keeps sound independent of the game's time scale.
    if (backend_ == AudioBackend::Null && options_.nullFollowsFrameTime) AdvanceNullClock(Time::unscaledDeltaTime());
    Sync();
}

int AudioSystem::MixForTest(float* out, int frames) {
    if (backend_ != AudioBackend::Null || frames <= 0) return 0;
    // Syncing first puts plays started since the last frame into the mix; reading progress
    // afterwards updates the sources with the result.
    Sync();
    output_->Lock();
    mixer_.Render(out, frames);
    output_->Unlock();
    ReadProgress();
    return frames;
}

void AudioSystem::Register(AudioSource& source) {
    if (source.system_ == this) return;
    source.system_ = this;
    sources_.push_back(&source);
}

void AudioSystem::Unregister(AudioSource& source) {
    if (source.system_ != this) return;
    // Voices are released before system_ is cleared, because ReleaseVoice frees a slot only while
    // the source is registered.
    source.ReleaseVoice(source.voice_);
    for (SourceVoice& v : source.oneShots_) source.ReleaseVoice(v);
    source.system_ = nullptr;
    std::erase(sources_, &source);
}

void AudioSystem::Register(AudioListener& listener) {
    if (listener.system_ == this) return;
    listener.system_ = this;
    listeners_.push_back(&listener);
}

void AudioSystem::Unregister(AudioListener& listener) {
    if (listener.system_ != this) return;
    listener.system_ = nullptr;
    std::erase(listeners_, &listener);
}

void AudioSystem::FreeSlot(int slot) {
    // A slot that is already free is ignored; queued twice, it could be handed to two voices at
    // once.
    if (slot < 0 || slot >= kMaxVoices || !slotTaken_[slot]) return;
    slotTaken_[slot] = false;
    freeSlots_.push_back(slot);
}

int AudioSystem::TakeSlot() {
    if (freeSlots_.empty()) return -1;
    // Slots are taken from the front and returned at the back, so one just freed rests as long as
    // possible. Reusing it at once would cut off the old voice's fade-out.
    int slot = freeSlots_.front();
    freeSlots_.pop_front();
    slotTaken_[slot] = true;
    return slot;
}

void AudioSystem::Sync() {
    // Ended plays are removed first, which keeps them out of the new snapshot and frees their
    // slots for waiting sounds.
    ReadProgress();
    Publish();
    ReleaseUnusedClips();
}

void AudioSystem::ReadProgress() {
    for (AudioSource* s : sources_) {
        SourceVoice& v = s->voice_;
        if (s->playing_ && v.slot >= 0) {
            float t = 0;
            // Checked before Progress, which would also match, since the mixer reports a final
            // position for the ended play.
            if (mixer_.Ended(v.slot, v.serial)) {
                FreeSlot(v.slot);
                v = SourceVoice{};
                s->playing_ = s->paused_ = false;
                s->time_ = 0;
            } else if (mixer_.Progress(v.slot, v.serial, t)) {
                s->time_ = t;
            }
        }
        std::erase_if(s->oneShots_, [this](const SourceVoice& o) {
            if (o.slot < 0 || !mixer_.Ended(o.slot, o.serial)) return false;
            FreeSlot(o.slot);
            return true;
        });
    }
}

void AudioSystem::Publish() {
    ++publishCount_;
    MixSnapshot& snap = mixer_.snapshot();
    // The buffer may still hold an older snapshot, so the header values are all set again and
    // entries past count are ignored.
    snap.count = 0;
    snap.masterGain = Unit(AudioListener::volume);
    snap.paused = AudioListener::pause;

    AudioListener* ears = nullptr;
    // The first registered listener is used unless a later one sits on an object tagged MainCamera
    // and the current choice does not.
    for (AudioListener* l : listeners_)
        if (!ears || (l->gameObject().CompareTag("MainCamera") && !ears->gameObject().CompareTag("MainCamera")))
            ears = l;
    const Vector3 earPosition = ears ? ears->transform().position() : Vector3{};
    const Vector3 earRight = ears ? ears->transform().right() : Vector3::right();

    for (AudioSource* s : sources_) {
        // A paused source still has playing_ set and is published; left out, its voice would fade
        // and lose its place in the mixer.
        if (!s->playing_ && s->oneShots_.empty()) continue;
        const float spatial = Unit(s->spatialBlend);
        float gain = s->mute ? 0.f : Unit(s->volume);
        // The stereo balance gives way as the sound becomes positional: at a blend of 1 only the
        // direction decides the pan.
        float pan = Finite(s->panStereo, -1, 1) * (1 - spatial);
        if (spatial > 0 && ears) {
            Vector3 toSource = s->transform().position() - earPosition;
            float distance = toSource.magnitude();
            // Blends flat and attenuated gain: a blend of 0.5 with a distance gain of 0.25 gives
            // 0.625.
            gain *= 1 - spatial + spatial * s->DistanceGain(distance);
            // With the source almost at the listener there is no usable direction, and dividing by
            // the distance could produce NaN.
            if (distance > 1e-4f) pan += spatial * Vector3::Dot(toSource / distance, earRight);
        } else if (spatial > 0) {
            if (!warnedNoListener_) Debug::LogWarning("audio: no AudioListener is active; 3D sounds are not heard");
            warnedNoListener_ = true;
            // Only the 2D share remains. A fully 3D sound gets gain 0 but is still published, so
            // it keeps its time.
            gain *= 1 - spatial;
        }
        pan = std::clamp(pan, -1.f, 1.f);

        VoiceParams shared;
        // A centred sound plays at full level on both sides, and panning only lowers the far side:
        // at 0.5 the left gets 0.5 and the right 1.
        shared.gainLeft = gain * std::min(1.f, 1 - pan);
        shared.gainRight = gain * std::min(1.f, 1 + pan);
        shared.pitch = Finite(s->pitch, 0, 3);
        shared.paused = s->paused_;
        if (auto* filter = s->gameObject().GetComponent<AudioLowPassFilter>()) {
            shared.cutoff = Finite(filter->cutoffFrequency, 10, 22000);
            shared.resonance = Finite(filter->lowpassResonanceQ, 0.1f, 10);
            // A disabled filter still sends its cutoff and resonance with a mix of 0, so the mixer
            // can fade the effect out rather than drop it.
            shared.filterMix = filter->isActiveAndEnabled() ? 1.f : 0.f;
        }
        if (s->playing_) {
            shared.loop = s->loop;
            AddVoice(snap, s->voice_, shared);
        }
        // One-shots share the source's gain, pan, pitch, pause and filter but never its loop flag,
        // so they always come to an end.
        shared.loop = false;
        for (SourceVoice& o : s->oneShots_) AddVoice(snap, o, shared);
    }
    lastVoiceCount_ = snap.count;
    mixer_.Publish();
}

bool AudioSystem::AddVoice(MixSnapshot& snap, SourceVoice& voice, const VoiceParams& shared) {
    // A slot is taken once and kept in the voice; the mixer relies on slot and serial staying the
    // same from one snapshot to the next.
    if (voice.slot < 0) voice.slot = TakeSlot();
    if (voice.slot < 0 || snap.count >= kMaxVoices) {
        // The sound waits (from where it would start) until a voice frees up.
        if (!warnedFull_)
            Debug::LogWarningf("audio: more than {} sounds at once; later ones wait for a free voice", kMaxVoices);
        warnedFull_ = true;
        return false;
    }
    VoiceParams& p = snap.voices[snap.count++];
    p = shared;
    p.clip = voice.clip.get();
    p.serial = voice.serial;
    p.slot = voice.slot;
    p.startTime = voice.startTime;
    p.gainLeft *= Unit(voice.volumeScale);
    p.gainRight *= Unit(voice.volumeScale);
    ClipUse& use = clips_[p.clip];
    // Takes shared ownership the first time the clip is published, so it survives even if the
    // source drops it while the mixer is reading.
    if (!use.clip) use.clip = voice.clip;
    use.lastPublish = publishCount_;
    return true;
}

void AudioSystem::ReleaseUnusedClips() {
    if (publishCount_ % kReleaseEvery != 0) return;
    std::vector<const AudioClip*> stale;
    // Compares with the count of the snapshot just published, so this has to run after Publish. A
    // clip still in that snapshot is kept.
    for (auto& [clip, use] : clips_)
        if (use.lastPublish < publishCount_) stale.push_back(clip);
    if (stale.empty()) return;
    // Only the latest snapshot can still reach the mixer, so a clip absent from it is safe to
    // free once the mixer's own voices let go of it.
    output_->Lock();
    for (const AudioClip* clip : stale) mixer_.ForgetClip(clip);
    output_->Unlock();
    // Erased after unlocking, so that freeing sample memory does not keep the audio thread
    // waiting.
    for (const AudioClip* clip : stale) clips_.erase(clip);
}

void AudioSystem::AdvanceNullClock(float seconds) {
    // The fraction of a frame is carried over so the clock does not lag: 1/144 s at 48000 Hz is
    // 333.33 frames, of which 333 are mixed and the rest kept. Negative time counts as 0.
    nullClockFrames_ += std::max(seconds, 0.f) * mixer_.sampleRate();
    int frames = static_cast<int>(nullClockFrames_);
    nullClockFrames_ -= frames;
    const int chunk = static_cast<int>(scratch_.size() / 2);
    output_->Lock();
    // A long frame is mixed in pieces that fit the scratch buffer. The samples are thrown away;
    // only the voices' progress matters.
    for (; frames > 0; frames -= chunk) mixer_.Render(scratch_.data(), std::min(frames, chunk));
    output_->Unlock();
}

}  // namespace isles
