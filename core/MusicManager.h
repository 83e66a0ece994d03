#pragma once
/// The game's music: muffled on foot, at the music volume setting, and the countdown cues.
#include <array>

#include "engine/audio/AudioLowPassFilter.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class GameManager;

class MusicManager : public Behaviour {
public:
    Ref<GameManager> TheMan;
    Ref<AudioSource> DefaultMusic;
    Ref<AudioLowPassFilter> DefaultMusicFilter;
    /// Countdown cues for 0, 1, 2 and 3 on the counter.
    std::array<Ref<AudioSource>, 4> RaceSound;

    /// The cue for a counter value: 3 at 2.8 and above, 2, 1, 0, or -1 while racing.
    static int CueFor(float displayCounterTime);

    void Awake() override;
    void Update() override;
};

}  // namespace isles
