#pragma once
/// Plays a clip from its object: volume, pitch, looping, pause, one-shots layered on top, and
/// 3D distance attenuation and pan relative to the AudioListener. Without an AudioSystem it is
/// plain data (Play marks it playing; nothing advances it).
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace isles {

class AudioSystem;

/// One play of a clip as the audio system tracks it.
struct SourceVoice {
    std::shared_ptr<AudioClip> clip;
    float volumeScale = 1;
    /// Unique per play; 0 for none.
    uint32_t serial = 0;
    /// Mixer slot while the system runs it, else -1.
    int slot = -1;
    float startTime = 0;
};

class AudioSource : public Component {
public:
    /// The clip Play starts.
    std::shared_ptr<AudioClip> clip;
    /// 0..1.
    float volume = 1;
    /// Playback speed and pitch factor, 0..3 (0 holds the sound silent).
    float pitch = 1;
    bool loop = false;
    /// Starts playing whenever the source becomes active and enabled with a clip.
    bool playOnAwake = true;
    /// Silences the source while it keeps playing.
    bool mute = false;
    /// 0 = plain 2D sound, 1 = fully positioned in 3D.
    float spatialBlend = 0;
    /// Full volume within this distance (metres).
    float minDistance = 1;
    /// Attenuation stops at this distance; farther away the level stays at minDistance / maxDistance.
    float maxDistance = 500;
    /// Left (-1) to right (1) balance of the 2D part.
    float panStereo = 0;
    /// Kept for scenes that set it; every voice plays regardless.
    int priority = 128;

    ~AudioSource() override;

    /// Plays `clip` from the start (or from SetTime's position), restarting it if playing.
    void Play();
    /// Stops the clip and every one-shot; the next Play starts from the beginning.
    void Stop();
    /// Holds the clip where it is until UnPause.
    void Pause();
    /// Continues a paused clip.
    void UnPause();
    /// Plays a clip once over whatever the source plays, at volume × volumeScale.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1);

    /// True from Play until the clip ends (never for a loop), Stop or Pause.
    bool isPlaying() const { return playing_ && !paused_; }
    /// Position in the playing clip in seconds, as the mixer last reported it.
    float time() const { return time_; }
    /// Moves the playing clip to a position, or sets where the next Play starts.
    void SetTime(float seconds);
    /// Distance gain of the logarithmic rolloff: 1 within minDistance, minDistance / distance
    /// out to maxDistance, constant beyond.
    float DistanceGain(float distance) const;

    /// Joins the audio system and plays when playOnAwake is set.
    void OnEnable() override;
    /// Stops and leaves the audio system.
    void OnDisable() override;
    void DeclareFields(FieldRegistry& fields) override;

private:
    friend class AudioSystem;
    static uint32_t NextSerial();
    void ReleaseVoice(SourceVoice& voice);

    AudioSystem* system_ = nullptr;  // set while registered
    SourceVoice voice_;
    std::vector<SourceVoice> oneShots_;
    bool playing_ = false;
    bool paused_ = false;
    float time_ = 0;
};

}  // namespace isles
