#pragma once
/// Keyboard, mouse, touches, named axes and named buttons. A backend (SDL) or a script feeds
/// the InputState; the game reads it through the Input facade.
#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

namespace isles {

/// Keys the game reads; names follow SDL's key names ("Left Shift", "Escape", "F12", "A").
enum class Key : uint16_t {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Return, Escape, Backspace, Tab, Delete, Insert, Home, End, PageUp, PageDown,
    LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
    Up, Down, Left, Right,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Minus, Equals, Comma, Period, Slash,
    KeypadPlus, KeypadMinus,
    /// The number pad's Return, and the platform's back key (a phone's back button).
    KeypadEnter, AppBack,
    Count
};

/// The key with an SDL key name (case-insensitive), or Key::None.
Key KeyFromName(std::string_view name);
/// SDL's name of a key.
std::string_view KeyName(Key key);

/// Phase of a touch, as the game sees it.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen (screen pixels, origin bottom-left).
struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

/// A game controller's analogue inputs: sticks -1..1 (up and right positive, dead zone already
/// taken out), triggers 0..1.
enum class PadAxis : uint8_t { None, LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

/// A keyboard-driven axis that ramps like a stick.
struct AxisDefinition {
    std::string name;
    Key positive = Key::None, negative = Key::None, altPositive = Key::None, altNegative = Key::None;
    float sensitivity = 3;  // units per second toward the target
    float gravity = 3;      // units per second back to 0
    bool snap = true;       // jump to 0 when reversing
    /// Mouse axes: 0 none, 1 mouse x, 2 mouse y, 3 wheel; value is the movement times sensitivity.
    int mouseAxis = 0;
    /// Controller inputs added to the key value unramped (the negative one subtracted).
    PadAxis padPositive = PadAxis::None, padNegative = PadAxis::None;
};

/// A named button bound to keys and mouse buttons.
struct ButtonDefinition {
    std::string name;
    Key key = Key::None, altKey = Key::None;
    int mouseButton = -1;
};

/// Everything the input backends write and the game reads, for one frame.
class InputState {
public:
    InputState();

    // Feeding, by a backend or a script, between frames.
    void SetKey(Key key, bool down);
    void SetMouseButton(int button, bool down);
    void SetMousePosition(Vector2 pixels);
    void AddMouseDelta(Vector2 pixels);
    void AddScroll(float amount);
    /// The current value of a controller stick or trigger.
    void SetPadAxis(PadAxis axis, float value);
    /// Holds an axis at a value until changed (overrides keys and mouse for that axis).
    void SetAxisOverride(const std::string& axis, float value);
    void ClearAxisOverride(const std::string& axis);
    /// Presses or releases a named button directly.
    void SetButtonOverride(const std::string& button, bool down);
    /// Adds or moves a touch; ended touches are reported for one frame, then dropped.
    void SetTouch(int fingerId, Vector2 position, TouchPhase phase);
    /// Text typed since the last frame (UTF-8).
    void AddText(std::string_view text);

    /// Turns the fed state into this frame's edges, axis values and touches.
    void BeginFrame(float unscaledDeltaTime);

    // Reading.
    bool GetKey(Key k) const { return keys_[Index(k)].down; }
    bool GetKeyDown(Key k) const { return keys_[Index(k)].pressed; }
    bool GetKeyUp(Key k) const { return keys_[Index(k)].released; }
    bool anyKey() const;
    float GetAxis(const std::string& name) const;
    float GetAxisRaw(const std::string& name) const;
    bool GetButton(const std::string& name) const;
    bool GetButtonDown(const std::string& name) const;
    bool GetButtonUp(const std::string& name) const;
    bool GetMouseButton(int b) const { return b >= 0 && b < 3 && mouse_[b].down; }
    bool GetMouseButtonDown(int b) const { return b >= 0 && b < 3 && mouse_[b].pressed; }
    bool GetMouseButtonUp(int b) const { return b >= 0 && b < 3 && mouse_[b].released; }
    Vector2 mousePosition() const { return mousePosition_; }
    Vector2 mouseDelta() const { return mouseDeltaFrame_; }
    float mouseScrollDelta() const { return scrollFrame_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int i) const { return touches_.at(i); }
    const std::vector<Touch>& touches() const { return touches_; }
    const std::string& inputString() const { return textFrame_; }
    /// The mouse acts as one touch (finger id -1) when set; on by default for the touch layout.
    bool simulateTouchWithMouse = false;

    std::vector<AxisDefinition> axes;
    std::vector<ButtonDefinition> buttons;

private:
    struct Edge {
        bool down = false, pressed = false, released = false, fed = false;
    };
    static size_t Index(Key k) { return static_cast<size_t>(k); }
    static void Advance(Edge& e);
    const AxisDefinition* FindAxis(const std::string& name) const;
    const ButtonDefinition* FindButton(const std::string& name) const;
    float RawValue(const AxisDefinition& a) const;
    float PadValue(const AxisDefinition& a) const;

    std::array<Edge, static_cast<size_t>(Key::Count)> keys_{};
    std::array<Edge, 3> mouse_{};
    std::array<float, static_cast<size_t>(PadAxis::Count)> pad_{};
    std::unordered_map<std::string, Edge> buttonOverrides_;
    std::unordered_map<std::string, float> axisOverrides_;
    std::unordered_map<std::string, float> axisValues_;
    Vector2 mousePosition_, mouseDeltaPending_, mouseDeltaFrame_;
    float scrollPending_ = 0, scrollFrame_ = 0;
    std::vector<Touch> touches_;
    struct PendingTouch {
        Touch touch;
        TouchPhase endAfter = TouchPhase::Began;  // Began: no end waiting
    };
    std::vector<PendingTouch> touchesPending_;
    std::string textPending_, textFrame_;
};

/// The game's view of the running engine's input.
class Input {
public:
    static bool GetKey(Key k) { return state().GetKey(k); }
    static bool GetKeyDown(Key k) { return state().GetKeyDown(k); }
    static bool GetKeyUp(Key k) { return state().GetKeyUp(k); }
    static bool anyKey() { return state().anyKey(); }
    static float GetAxis(const std::string& n) { return state().GetAxis(n); }
    static float GetAxisRaw(const std::string& n) { return state().GetAxisRaw(n); }
    static bool GetButton(const std::string& n) { return state().GetButton(n); }
    static bool GetButtonDown(const std::string& n) { return state().GetButtonDown(n); }
    static bool GetButtonUp(const std::string& n) { return state().GetButtonUp(n); }
    static bool GetMouseButton(int b) { return state().GetMouseButton(b); }
    static bool GetMouseButtonDown(int b) { return state().GetMouseButtonDown(b); }
    static bool GetMouseButtonUp(int b) { return state().GetMouseButtonUp(b); }
    static Vector2 mousePosition() { return state().mousePosition(); }
    static int touchCount() { return state().touchCount(); }
    static const Touch& GetTouch(int i) { return state().GetTouch(i); }
    static const std::string& inputString() { return state().inputString(); }

    static InputState& state();
    static void Bind(InputState* s);
};

}  // namespace isles
