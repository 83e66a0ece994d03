/*
 * Drives a virtual SDL joystick. Attach plugs it in and holds the game controller subsystem until
 * Detach gives it back; the setters write to the joystick and do nothing while there is none. A
 * non-null joystick_ means attached, so a second Attach or Detach changes nothing.
 */
#include "engine/render/VirtualGamepad.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace isles {
namespace {

// The order must match PadButton, because PadButtonFromName casts the index it finds straight to
// that type.
constexpr const char* kButtonNames[] = {"a",          "b",         "x",          "y",           "back",
                                        "guide",      "start",     "leftstick",  "rightstick",  "leftshoulder",
                                        "rightshoulder", "dpup",   "dpdown",     "dpleft",      "dpright"};

// Clamping first keeps the result within 16 bits: -1 gives -32767 and 0.5 gives 16384.
Sint16 StickValue(float v) { return static_cast<Sint16>(std::lround(std::clamp(v, -1.f, 1.f) * 32767)); }

// SDL reads a controller's trigger axis from -32768 (released) to 32767 (fully in).
Sint16 TriggerValue(float v) { return static_cast<Sint16>(std::lround(-32768 + std::clamp(v, 0.f, 1.f) * 65535)); }

}  // namespace

VirtualGamepad::~VirtualGamepad() { Detach(); }

bool VirtualGamepad::Attach(std::string& error) {
    if (joystick_) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        error = SDL_GetError();
        return false;
    }
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Virtual game controller";
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    if (device < 0 || !(joystick_ = SDL_JoystickOpen(device))) {
        // The message is fetched before the cleanup calls, which could replace it. A device that
        // was attached but could not be opened is detached again.
        error = SDL_GetError();
        if (device >= 0) SDL_JoystickDetachVirtual(device);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        return false;
    }
    // An untouched axis rests at 0, which on the trigger scale is about half in, so both are set
    // to released, -32768.
    SetTrigger(PadSide::Left, 0);
    SetTrigger(PadSide::Right, 0);
    return true;
}

void VirtualGamepad::Detach() {
    if (!joystick_) return;
    // The device index moves as other pads come and go; find this pad by its instance.
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
    // The instance id had to be read first, as the pointer is no longer valid after closing.
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == id) {
            SDL_JoystickDetachVirtual(i);
            break;
        }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void VirtualGamepad::SetStick(PadSide stick, float x, float y) {
    if (!joystick_) return;
    const bool left = stick == PadSide::Left;
    SDL_JoystickSetVirtualAxis(joystick_, left ? SDL_CONTROLLER_AXIS_LEFTX : SDL_CONTROLLER_AXIS_RIGHTX, StickValue(x));
    // SDL's stick axes point down; ours point up.
    SDL_JoystickSetVirtualAxis(joystick_, left ? SDL_CONTROLLER_AXIS_LEFTY : SDL_CONTROLLER_AXIS_RIGHTY, StickValue(-y));
}

void VirtualGamepad::SetTrigger(PadSide trigger, float value) {
    if (!joystick_) return;
    SDL_JoystickSetVirtualAxis(joystick_, trigger == PadSide::Left ? SDL_CONTROLLER_AXIS_TRIGGERLEFT : SDL_CONTROLLER_AXIS_TRIGGERRIGHT,
                               TriggerValue(value));
}

void VirtualGamepad::SetButton(PadButton button, bool down) {
    // The cast relies on PadButton following SDL's button order.
    if (joystick_) SDL_JoystickSetVirtualButton(joystick_, static_cast<int>(button), down ? 1 : 0);
}

std::optional<PadButton> PadButtonFromName(std::string_view name) {
    std::string lower(name);
    // std::tolower is undefined for negative values other than EOF, which a plain char can hold,
    // hence the unsigned parameter.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (size_t i = 0; i < std::size(kButtonNames); ++i)
        if (lower == kButtonNames[i]) return static_cast<PadButton>(i);
    return std::nullopt;
}

}  // namespace isles
