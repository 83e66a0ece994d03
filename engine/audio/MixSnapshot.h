#pragma once
/// What the main thread tells the mixer each frame: every voice to play and how.
#include <array>
#include <cstdint>

namespace isles {

class AudioClip;

/// Most voices the mixer plays at once.
inline constexpr int kMaxVoices = 128;

/// One playing clip as the mixer should hear it this frame.
struct VoiceParams {
    /// Kept alive by the audio system while any snapshot may name it.
    const AudioClip* clip = nullptr;
    /// Unique per play: a new serial in a slot restarts the voice there.
    uint32_t serial = 0;
    int slot = 0;
    /// Per-ear gain with volume, distance and pan applied.
    float gainLeft = 0, gainRight = 0;
    float pitch = 1;
    /// Where a new play starts, in seconds into the clip.
    float startTime = 0;
    /// Low-pass settings and how much of the filtered signal is heard (0 or 1, eased).
    float cutoff = 22000, resonance = 1, filterMix = 0;
    bool loop = false;
    bool paused = false;
};

/// Every voice of one frame, plus the listener's volume and pause.
struct MixSnapshot {
    std::array<VoiceParams, kMaxVoices> voices{};
    int count = 0;
    float masterGain = 1;
    bool paused = false;
};

}  // namespace isles
