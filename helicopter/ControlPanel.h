#pragma once
/// The scene's helicopter keys: every physics step it raises KeyPressed with the movement keys
/// held (also when none are), and "M" turns the music up.
#include <array>
#include <functional>
#include <vector>

#include "engine/core/Input.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace isles {

class AudioSource;

/// Index of a movement key in ControlPanel::keyCodes.
enum class PressedKeyCode {
    SpeedUpPressed = 0,
    SpeedDownPressed = 1,
    ForwardPressed = 2,
    BackPressed = 3,
    LeftPressed = 4,
    RightPressed = 5,
    TurnLeftPressed = 6,
    TurnRightPressed = 7,
};

class ControlPanel : public Behaviour {
public:
    using Listener = std::function<void(const std::vector<PressedKeyCode>&)>;

    Ref<AudioSource> MusicSound;
    Key SpeedUp = Key::Space, SpeedDown = Key::C, Forward = Key::W, Back = Key::S, Left = Key::A,
        Right = Key::D, TurnLeft = Key::Q, TurnRight = Key::E, MusicOffOn = Key::M;
    /// The eight movement keys in PressedKeyCode order.
    std::array<Key, 8> keyCodes{};

    /// Adds a KeyPressed listener; the id removes it again.
    int Subscribe(Listener listener);
    void Unsubscribe(int id);
    /// Sends the keys to every listener.
    void RaiseKeyPressed(const std::vector<PressedKeyCode>& keys);

    void Awake() override;
    void FixedUpdate() override;

private:
    std::vector<std::pair<int, Listener>> listeners_;
    std::vector<PressedKeyCode> held_;
    int nextId_ = 1;
    bool dispatching_ = false;
};

}  // namespace isles
