#pragma once
/// Feeds the engine's InputState from SDL: keyboard (by SDL key name), mouse (pixels, origin
/// bottom-left; the input state makes it touch -1 when simulateTouchWithMouse is set), text,
/// fingers, and game controllers (left
/// stick to "Horizontal"/"Vertical", right stick to "Mouse X"/"Mouse Y", every stick and trigger
/// also to the axes that name it as a pad input, buttons to the game's buttons and keys). Also hands window events to the window.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Input.h"
#include "engine/scene/EngineSystem.h"

union SDL_Event;

namespace isles {

class Window;

/// Game controller buttons, in SDL's order.
enum class PadButton { A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder, DpadUp, DpadDown, DpadLeft, DpadRight };

/// What a controller button presses: a named button, a key, or both.
struct PadBinding {
    PadButton button;
    std::string buttonName;
    Key key = Key::None;
};

class SdlInputBackend : public EngineSystem {
public:
    /// Reads events for `window` (may be null: input only) into `input` (null: the running engine's).
    explicit SdlInputBackend(Window* window = nullptr, InputState* input = nullptr);
    ~SdlInputBackend() override;
    SdlInputBackend(const SdlInputBackend&) = delete;
    SdlInputBackend& operator=(const SdlInputBackend&) = delete;

    /// Drains SDL's event queue.
    void PollInput() override;
    /// Handles one event (PollInput calls this for every event).
    void HandleEvent(const SDL_Event& event);

    std::vector<PadBinding> padBindings = {
        {PadButton::A, "Jump"},
        {PadButton::X, "", Key::R},
        {PadButton::Y, "", Key::Y},
        {PadButton::B, "", Key::Escape},
        {PadButton::Start, "", Key::Escape},
        {PadButton::LeftStick, "", Key::LeftShift},
        // The shoulders move the engine slider of boats, aircraft and helicopters.
        {PadButton::RightShoulder, "", Key::PageUp},
        {PadButton::LeftShoulder, "", Key::PageDown},
        {PadButton::DpadDown, "", Key::Alpha0},
        {PadButton::DpadLeft, "", Key::Alpha1},
        {PadButton::DpadRight, "", Key::Alpha2},
    };
    /// Stick values below this count as centred.
    float stickDeadZone = 0.2f;
    /// Right stick full tilt gives this "Mouse X"/"Mouse Y" value.
    float lookScale = 1.f;
    /// F11 and Alt+Enter switch the window between fullscreen and windowed.
    bool fullscreenKeys = true;
    int controllerCount() const { return static_cast<int>(controllers_.size()); }

private:
    InputState& input();
    Vector2 MousePixels(int x, int y) const;
    void Stick(const std::string& axis, float value);
    static float PastDeadZone(float value, float deadZone);
    int FingerIndex(int64_t fingerId, bool create);

    Window* window_;
    InputState* input_;
    std::unordered_map<int64_t, int> fingers_;
    int nextFinger_ = 0;
    std::unordered_map<int32_t, void*> controllers_;  // instance id -> SDL_GameController
    std::unordered_map<std::string, bool> sticksActive_;
};

}  // namespace isles
