/*
 * Polls the helicopter keys once per physics step and passes the held ones to the subscribers as
 * indices into keyCodes. Awake fills that table, so a movement key field changed later has no
 * effect. The listeners also run with an empty list, which lets them react to released keys.
 */
#include "helicopter/ControlPanel.h"

#include "engine/audio/AudioSource.h"

namespace isles {

int ControlPanel::Subscribe(Listener listener) {
    listeners_.emplace_back(nextId_, std::move(listener));
    return nextId_++;
}

void ControlPanel::Unsubscribe(int id) {
    for (auto& l : listeners_)
        if (l.first == id) l.second = nullptr;
    // Erasing during a dispatch would shift entries the index loop has yet to visit.
    if (!dispatching_) std::erase_if(listeners_, [](const auto& l) { return !l.second; });
}

void ControlPanel::RaiseKeyPressed(const std::vector<PressedKeyCode>& keys) {
    // Listeners may subscribe or unsubscribe while the keys go round: walk by index and drop
    // the removed ones afterwards.
    dispatching_ = true;
    for (size_t i = 0; i < listeners_.size(); ++i)
        if (listeners_[i].second) {
            // The copy stays callable if the listener unsubscribes itself.
            Listener l = listeners_[i].second;
            l(keys);
        }
    dispatching_ = false;
    std::erase_if(listeners_, [](const auto& l) { return !l.second; });
}

void ControlPanel::Awake() {
    keyCodes = {SpeedUp, SpeedDown, Forward, Back, Left, Right, TurnLeft, TurnRight};
}

void ControlPanel::FixedUpdate() {
    held_.clear();
    for (size_t i = 0; i < keyCodes.size(); ++i)
        if (Input::GetKey(keyCodes[i])) held_.push_back(static_cast<PressedKeyCode>(i));
    RaiseKeyPressed(held_);
    AudioSource* music = MusicSound.get();
    if (music && Input::GetKey(MusicOffOn) && music->volume != 1) {
        music->volume = 1;
        music->Play();
    }
}

}  // namespace isles
