#include "core/MusicManager.h"

#include "core/GameManager.h"
#include "common/PrefsKeys.h"
#include "engine/prefs/Prefs.h"

namespace isles {

int MusicManager::CueFor(float t) {
    if (t >= 2.8f) return 3;
    if (t >= 2) return 2;
    if (t >= 1) return 1;
    if (t >= 0) return 0;
    return -1;
}

void MusicManager::Awake() {
    if (!TheMan) TheMan = GameManager::Find();
}

void MusicManager::Update() {
    const Player* player = TheMan ? TheMan->TheP.get() : nullptr;
    if (DefaultMusicFilter) DefaultMusicFilter->SetEnabled(!(player && player->InVehicle));
    const float volume = Prefs::GetFloat(std::string(PrefsKeys::MusicVolume));
    if (DefaultMusic) DefaultMusic->volume = volume;
    for (auto& cue : RaceSound)
        if (cue) cue->volume = volume;
    if (!TheMan || !TheMan->InChallenge) return;
    // Restarted on every frame of its band, each cue is heard in full from the band's end.
    const int cue = CueFor(TheMan->DisplayCounterTime);
    if (cue >= 0 && RaceSound[cue]) RaceSound[cue]->Play();
}

}  // namespace isles
