#pragma once
/// A game controller that exists only in software: SDL's virtual joystick with the standard
/// controller layout (two sticks, two triggers, the fifteen buttons). SDL reports it as a
/// plugged-in pad, so the input backend reads it through the same events as a real one; the
/// values set here reach the game at the next input poll.
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/SdlInputBackend.h"

struct _SDL_Joystick;

namespace isles {

/// The controller's two sticks and two triggers.
enum class PadSide { Left, Right };

class VirtualGamepad {
public:
    VirtualGamepad() = default;
    /// Unplugs the pad if it is plugged in.
    ~VirtualGamepad();
    VirtualGamepad(const VirtualGamepad&) = delete;
    VirtualGamepad& operator=(const VirtualGamepad&) = delete;

    /// Plugs the pad in, sticks centred, triggers and buttons released; false with SDL's reason.
    bool Attach(std::string& error);
    /// Unplugs the pad (SDL reports it removed at the next poll).
    void Detach();
    bool attached() const { return joystick_ != nullptr; }

    /// A stick pushed to (x, y), right and up positive, each clamped to -1..1.
    void SetStick(PadSide stick, float x, float y);
    /// A trigger pulled from 0 (released) to 1 (fully in).
    void SetTrigger(PadSide trigger, float value);
    void SetButton(PadButton button, bool down);

private:
    _SDL_Joystick* joystick_ = nullptr;
};

/// The button with SDL's game controller name ("a", "b", "x", "y", "back", "guide", "start",
/// "leftstick", "rightstick", "leftshoulder", "rightshoulder", "dpup", "dpdown", "dpleft",
/// "dpright"; any case), or none.
std::optional<PadButton> PadButtonFromName(std::string_view name);

}  // namespace isles
