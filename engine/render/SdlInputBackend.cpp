/*
 * Translates SDL events into calls on an InputState. PollInput empties the queue through
 * HandleEvent, which offers each event to the window first and handles only what the window does
 * not take. Mouse and finger positions become pixels counted from the bottom left, and stick
 * values pass a dead zone before they are stored. The maps of fingers, controllers and active
 * sticks carry state from one event to the next, so that later events can undo what earlier ones
 * set.
 */
#include "engine/render/SdlInputBackend.h"

#include <SDL.h>

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Screen.h"
#include "engine/render/Window.h"
#include "engine/scene/Application.h"
#include "engine/scene/Engine.h"

namespace isles {
namespace {
// SDL numbers middle before right, while the input state wants right as 1 and middle as 2. Other
// buttons give -1, which the caller skips.
int MouseButtonIndex(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}
}  // namespace

SdlInputBackend::SdlInputBackend(Window* window, InputState* input) : window_(window), input_(input) {
    if (SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0)
        Debug::LogWarningf("SDL input init failed: {}", SDL_GetError());
    // Touches and mouse are reported once each; the mouse-as-touch mode is ours.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

SdlInputBackend::~SdlInputBackend() {
    // The pads are closed while the subsystem they belong to is still running.
    for (auto& [id, pad] : controllers_) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
    SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
}

// Without an input of its own the backend asks for the current engine's on every call and keeps no
// pointer to it.
InputState& SdlInputBackend::input() { return input_ ? *input_ : Engine::Current().input(); }

void SdlInputBackend::PollInput() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
}

Vector2 SdlInputBackend::MousePixels(int x, int y) const {
    int ww = Screen::width(), wh = Screen::height();
    // SDL gives mouse positions in window coordinates, which can differ from screen pixels. For an
    // 800x600 window on a 1600x1200 screen both scales are 2, and y = 0 at the top becomes (600 -
    // 1 - 0) * 2 = 1198. Without a window the scale is 1.
    if (window_) window_->GetWindowSize(ww, wh);
    float sx = ww > 0 ? static_cast<float>(Screen::width()) / ww : 1.f;
    float sy = wh > 0 ? static_cast<float>(Screen::height()) / wh : 1.f;
    return {x * sx, (wh - 1 - y) * sy};
}

int SdlInputBackend::FingerIndex(int64_t fingerId, bool create) {
    auto it = fingers_.find(fingerId);
    if (it != fingers_.end()) return it->second;
    // An unknown finger gets -2, which cannot be mistaken for touch -1, the one made from the
    // mouse.
    if (!create) return -2;
    // Smallest free index, so ids stay small like a device's finger numbers.
    auto used = [&](int i) {
        for (auto& [k, v] : fingers_)
            if (v == i) return true;
        return false;
    };
    // With indices 0 and 2 in use, the next finger gets 1.
    int index = 0;
    while (used(index)) ++index;
    fingers_[fingerId] = index;
    return index;
}

// Rescaled past the dead zone so a slight push is a slow walk, not a jump.
float SdlInputBackend::PastDeadZone(float value, float deadZone) {
    if (std::fabs(value) < deadZone) return 0;
    float sign = value < 0 ? -1.f : 1.f;
    // With a dead zone of 0.2, a value of 0.6 gives (0.6 - 0.2) / (1 - 0.2) = 0.5, and full tilt
    // still gives 1.
    return sign * Mathf::Clamp01(Mathf::SafeDivide(std::fabs(value) - deadZone, 1.f - deadZone));
}

void SdlInputBackend::Stick(const std::string& axis, float value) {
    // The first lookup creates the flag as false. It records that this stick set the override, so
    // a stick at rest clears it once and then leaves the axis free for other sources.
    bool& active = sticksActive_[axis];
    if (std::fabs(value) < stickDeadZone) {
        if (active) input().ClearAxisOverride(axis);
        active = false;
        return;
    }
    input().SetAxisOverride(axis, PastDeadZone(value, stickDeadZone));
    active = true;
}

void SdlInputBackend::HandleEvent(const SDL_Event& e) {
    InputState& in = input();
    if (window_ && window_->HandleEvent(e)) {
        if (window_->closeRequested()) Application::Quit();
        return;
    }
    switch (e.type) {
        case SDL_QUIT: Application::Quit(); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool down = e.type == SDL_KEYDOWN;
            // Repeats are left out, or holding the key would keep toggling the window. The key
            // press still goes on to the input state below.
            if (down && !e.key.repeat && fullscreenKeys && window_ &&
                (e.key.keysym.sym == SDLK_F11 || (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))))
                window_->ToggleFullscreen();
            Key k = KeyFromName(SDL_GetKeyName(e.key.keysym.sym));
            if (k != Key::None) in.SetKey(k, down);
            break;
        }
        case SDL_TEXTINPUT: in.AddText(e.text.text); break;
        case SDL_MOUSEMOTION: {
            // SDL marks mouse events made from touches with this id. The finger events report the
            // same touch, so using both would count it twice; the finger cases skip mouse-made
            // touches for the same reason.
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            Vector2 p = MousePixels(e.motion.x, e.motion.y);
            in.SetMousePosition(p);
            // SDL's y grows downwards, so the vertical movement is negated to match the flipped
            // position.
            in.AddMouseDelta({static_cast<float>(e.motion.xrel), static_cast<float>(-e.motion.yrel)});
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            Vector2 p = MousePixels(e.button.x, e.button.y);
            in.SetMousePosition(p);
            int b = MouseButtonIndex(e.button.button);
            // With simulateTouchWithMouse the input state turns the left button into touch -1.
            if (b >= 0) in.SetMouseButton(b, down);
            break;
        }
        case SDL_MOUSEWHEEL: in.AddScroll(static_cast<float>(e.wheel.y)); break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            Vector2 p{e.tfinger.x * Screen::width(), (1.f - e.tfinger.y) * Screen::height()};
            // Only a press may hand out an index. A move or release of a finger that was never
            // seen to go down gets a negative id and is dropped.
            int id = FingerIndex(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) break;
            TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began : (e.type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved);
            in.SetTouch(id, p, phase);
            // Erased after SetTouch has used the index, which is then free for the next finger.
            if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED: {
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                // When a pad is added, `which` is a device index; when it is removed or moved, it
                // is an instance id. Storing by instance id lets the removal case find the pad.
                SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
                controllers_[id] = pad;
                Debug::Logf("Controller connected: {}", SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?");
            }
            break;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = controllers_.find(e.cdevice.which);
            if (it == controllers_.end()) break;
            SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
            controllers_.erase(it);
            // Centres the stick and pad axes and releases the bound buttons and keys, so a
            // direction or key held at the moment of unplugging does not stay on.
            for (const char* axis : {"Horizontal", "Vertical", "Mouse X", "Mouse Y"}) Stick(axis, 0);
            for (int a = 1; a < static_cast<int>(PadAxis::Count); ++a) in.SetPadAxis(static_cast<PadAxis>(a), 0);
            for (const auto& b : padBindings) {
                if (!b.buttonName.empty()) in.SetButtonOverride(b.buttonName, false);
                if (b.key != Key::None) in.SetKey(b.key, false);
            }
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            // SDL's axis range is lopsided: -32768 / 32767 falls just below -1, hence the lower
            // bound.
            float v = std::max(-1.f, e.caxis.value / 32767.f);
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX: Stick("Horizontal", v); break;
                case SDL_CONTROLLER_AXIS_LEFTY: Stick("Vertical", -v); break;
                case SDL_CONTROLLER_AXIS_RIGHTX: Stick("Mouse X", v * lookScale); break;
                case SDL_CONTROLLER_AXIS_RIGHTY: Stick("Mouse Y", -v * lookScale); break;
                // The triggers act as on/off buttons here, pressed beyond half travel.
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: in.SetButtonOverride("Fire1", v > 0.5f); break;
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT: in.SetMouseButton(1, v > 0.5f); break;
                default: break;
            }
            // The same motion is also stored under its pad axis, without lookScale. Here the dead
            // zone covers the triggers too, so a trigger at 0.1 reads 0 with the default setting.
            PadAxis pad = PadAxis::None;
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX: pad = PadAxis::LeftX; break;
                case SDL_CONTROLLER_AXIS_LEFTY: pad = PadAxis::LeftY; v = -v; break;
                case SDL_CONTROLLER_AXIS_RIGHTX: pad = PadAxis::RightX; break;
                case SDL_CONTROLLER_AXIS_RIGHTY: pad = PadAxis::RightY; v = -v; break;
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT: pad = PadAxis::LeftTrigger; break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: pad = PadAxis::RightTrigger; break;
                default: break;
            }
            in.SetPadAxis(pad, PastDeadZone(v, stickDeadZone));
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            // The loop runs on after a match, so one button can drive several bindings.
            for (const auto& b : padBindings) {
                if (static_cast<int>(b.button) != e.cbutton.button) continue;
                if (!b.buttonName.empty()) in.SetButtonOverride(b.buttonName, down);
                if (b.key != Key::None) in.SetKey(b.key, down);
            }
            break;
        }
        default: break;
    }
}

}  // namespace isles
