/*
 * Collects raw input between frames and turns it into a steady picture of one frame. The setters
 * mostly write fed or pending values, BeginFrame converts these into edges, deltas, touches and
 * ramped axis values, and the getters read the result until the next BeginFrame. Mouse position,
 * controller values and axis overrides skip that step and show at once. Axes and buttons are
 * looked up by name in tables filled by the constructor, and the static Input facade forwards to
 * whichever state is bound.
 */
#include "engine/core/Input.h"

#include <algorithm>
#include <cctype>

namespace isles {
namespace {

// Indexed by the numeric value of Key, so the order must match the enum; entry 0 is Key::None.
constexpr std::string_view kKeyNames[] = {
    "",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V",
    "W", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "Space", "Return", "Escape", "Backspace", "Tab", "Delete", "Insert", "Home", "End", "PageUp", "PageDown",
    "Left Shift", "Right Shift", "Left Ctrl", "Right Ctrl", "Left Alt", "Right Alt",
    "Up", "Down", "Left", "Right",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "-", "=", ",", ".", "/",
    "Keypad +", "Keypad -",
    "Keypad Enter", "AC Back",
};
// Catches a missing or extra name, but not two names in the wrong order.
static_assert(std::size(kKeyNames) == static_cast<size_t>(Key::Count));

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

InputState standalone;
InputState* bound = &standalone;

}  // namespace

Key KeyFromName(std::string_view name) {
    // The table calls this key "Return"; "Enter" is accepted as a second name.
    if (EqualsIgnoreCase(name, "Enter")) return Key::Return;
    for (size_t i = 1; i < std::size(kKeyNames); ++i)
        if (EqualsIgnoreCase(name, kKeyNames[i])) return static_cast<Key>(i);
    return Key::None;
}

std::string_view KeyName(Key key) {
    auto i = static_cast<size_t>(key);
    return i < std::size(kKeyNames) ? kKeyNames[i] : "";
}

InputState::InputState() {
    // At sensitivity 3 an axis needs a third of a second to go from 0 to 1. At 1000, a 0.016 s
    // frame allows a step of 16, so the value reaches its target within that frame.
    axes = {
        {"Horizontal", Key::D, Key::A, Key::Right, Key::Left, 3, 3, true, 0},
        {"Vertical", Key::W, Key::S, Key::Up, Key::Down, 3, 3, true, 0},
        {"Mouse X", Key::None, Key::None, Key::None, Key::None, 0.1f, 0, false, 1},
        {"Mouse Y", Key::None, Key::None, Key::None, Key::None, 0.1f, 0, false, 2},
        {"Mouse ScrollWheel", Key::None, Key::None, Key::None, Key::None, 0.1f, 0, false, 3},
        // The simulated helicopter: the collective and pedal axes move set-points at a rate, so
        // they do not ramp; the cyclic ramps like a stick. Triggers raise and lower the
        // collective, the left stick works the pedals, the right stick is the cyclic.
        {"Collective", Key::LeftShift, Key::LeftCtrl, Key::PageUp, Key::PageDown, 1000, 1000, true, 0,
         PadAxis::RightTrigger, PadAxis::LeftTrigger},
        {"Pedals", Key::E, Key::Q, Key::None, Key::None, 1000, 1000, true, 0, PadAxis::LeftX, PadAxis::None},
        {"Cyclic X", Key::D, Key::A, Key::Right, Key::Left, 3, 3, true, 0, PadAxis::RightX, PadAxis::None},
        {"Cyclic Y", Key::W, Key::S, Key::Up, Key::Down, 3, 3, true, 0, PadAxis::RightY, PadAxis::None},
    };
    // A mouse button of -1 means none: the mouse getters return false for numbers outside 0 to 2.
    buttons = {
        {"Jump", Key::Space, Key::None, -1},
        {"Fire1", Key::LeftCtrl, Key::None, 0},
        {"Fire2", Key::LeftAlt, Key::None, 1},
        {"Fire3", Key::LeftShift, Key::None, 2},
        {"Submit", Key::Return, Key::None, -1},
        {"Cancel", Key::Escape, Key::None, -1},
    };
}

void InputState::SetKey(Key key, bool down) {
    // Slot 0 must stay up, because unused key slots in axes and buttons hold Key::None and are
    // read like any other key. Key::Count would index past the array.
    if (key == Key::None || key == Key::Count) return;
    auto& e = keys_[Index(key)];
    e.fed = down;
}

void InputState::SetMouseButton(int button, bool down) {
    if (button >= 0 && button < 3) mouse_[button].fed = down;
}

void InputState::SetMousePosition(Vector2 pixels) { mousePosition_ = pixels; }
// Deltas add up because several events can arrive before one BeginFrame.
void InputState::AddMouseDelta(Vector2 pixels) { mouseDeltaPending_ += pixels; }
void InputState::AddScroll(float amount) { scrollPending_ += amount; }
void InputState::SetPadAxis(PadAxis axis, float value) {
    // The None slot stays 0, so PadValue can subtract it for an axis without a controller input.
    if (axis != PadAxis::None && axis != PadAxis::Count) pad_[static_cast<size_t>(axis)] = value;
}
void InputState::SetAxisOverride(const std::string& axis, float value) { axisOverrides_[axis] = value; }
void InputState::ClearAxisOverride(const std::string& axis) { axisOverrides_.erase(axis); }
void InputState::SetButtonOverride(const std::string& button, bool down) { buttonOverrides_[button].fed = down; }

// Merges all events of one finger into a single pending entry until BeginFrame publishes it. An
// unknown finger is entered as Began whatever phase is given; if that phase is already an end, it
// waits in endAfter for the following frame.
void InputState::SetTouch(int fingerId, Vector2 position, TouchPhase phase) {
    bool ending = phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
    auto it = std::find_if(touchesPending_.begin(), touchesPending_.end(),
                           [&](const PendingTouch& p) { return p.touch.fingerId == fingerId; });
    if (it == touchesPending_.end()) {
        touchesPending_.push_back({{fingerId, position, {}, TouchPhase::Began}, ending ? phase : TouchPhase::Began});
        return;
    }
    // Measured from the last fed position, so moves from x 10 to 14 to 20 within one frame give a
    // delta of 10.
    it->touch.deltaPosition += position - it->touch.position;
    it->touch.position = position;
    // A touch that began and ended before a frame saw it reports Began first, then the end.
    if (it->touch.phase == TouchPhase::Began && ending)
        it->endAfter = phase;
    else if (it->touch.phase != TouchPhase::Began)
        it->touch.phase = phase;
}

void InputState::AddText(std::string_view text) { textPending_ += text; }

// Compares the newly fed state with the previous frame's down, so down must be overwritten last. A
// key held for three frames has pressed set only in the first.
void InputState::Advance(Edge& e) {
    e.pressed = e.fed && !e.down;
    e.released = !e.fed && e.down;
    e.down = e.fed;
}

void InputState::BeginFrame(float dt) {
    // Edges come first, since the simulated touch and the axes below read this frame's key and
    // mouse states.
    for (auto& k : keys_) Advance(k);
    for (auto& m : mouse_) Advance(m);
    for (auto& [name, b] : buttonOverrides_) Advance(b);
    mouseDeltaFrame_ = mouseDeltaPending_;
    mouseDeltaPending_ = {};
    scrollFrame_ = scrollPending_;
    scrollPending_ = 0;
    textFrame_ = std::move(textPending_);
    // A moved-from string has unspecified content; clearing it keeps old text out of the next
    // frame.
    textPending_.clear();

    // Touches: publish the pending set, then age it (ended ones go, delayed ends come next).
    touches_.clear();
    // Copied before ageing, so an ended touch is still seen for this one frame.
    for (auto& p : touchesPending_) touches_.push_back(p.touch);
    std::erase_if(touchesPending_, [](const PendingTouch& p) {
        return p.touch.phase == TouchPhase::Ended || p.touch.phase == TouchPhase::Canceled;
    });
    for (auto& p : touchesPending_) {
        // A waiting end becomes the phase for the next frame; otherwise the finger counts as
        // Stationary until SetTouch reports something new.
        p.touch.phase = p.endAfter != TouchPhase::Began ? p.endAfter : TouchPhase::Stationary;
        p.touch.deltaPosition = {};
    }
    // On the release frame down is already false, so released is tested too; without it the touch
    // would vanish with no Ended phase.
    if (simulateTouchWithMouse && (mouse_[0].down || mouse_[0].released)) {
        Touch t{-1, mousePosition_, mouseDeltaFrame_,
                mouse_[0].pressed ? TouchPhase::Began
                                  : (mouse_[0].released ? TouchPhase::Ended
                                                        : (mouseDeltaFrame_.sqrMagnitude() > 0 ? TouchPhase::Moved
                                                                                               : TouchPhase::Stationary))};
        touches_.push_back(t);
    }

    for (const auto& a : axes) {
        // Mouse axes have no ramp; they are worked out from the frame's movement when read.
        if (a.mouseAxis != 0) continue;
        float target = RawValue(a);
        float& v = axisValues_[a.name];
        // With v at -0.6 and a target of 1, v restarts from 0 instead of first climbing back
        // through the negative range.
        if (a.snap && target != 0 && v != 0 && (target > 0) != (v > 0)) v = 0;
        // Sensitivity sets the pace toward a held direction, gravity the return to rest: at 3 per
        // second and a dt of 0.02, one step is 0.06.
        if (target != 0)
            v = Mathf::MoveTowards(v, target, a.sensitivity * dt);
        else
            v = Mathf::MoveTowards(v, 0, a.gravity * dt);
    }
}

float InputState::RawValue(const AxisDefinition& a) const {
    switch (a.mouseAxis) {
        case 1: return mouseDeltaFrame_.x * a.sensitivity;
        case 2: return mouseDeltaFrame_.y * a.sensitivity;
        case 3: return scrollFrame_ * a.sensitivity;
        default: break;
    }
    // Opposite keys cancel to 0, and holding both a key and its alternative still counts as 1.
    float v = 0;
    if (GetKey(a.positive) || GetKey(a.altPositive)) v += 1;
    if (GetKey(a.negative) || GetKey(a.altNegative)) v -= 1;
    return v;
}

float InputState::PadValue(const AxisDefinition& a) const {
    // Two triggers make one signed axis: 0.75 on the positive and 0.25 on the negative give 0.5.
    return pad_[static_cast<size_t>(a.padPositive)] - pad_[static_cast<size_t>(a.padNegative)];
}

// True for as long as a key or mouse button is held, not just on the frame it goes down.
bool InputState::anyKey() const {
    return std::any_of(keys_.begin(), keys_.end(), [](const Edge& e) { return e.down; }) ||
           std::any_of(mouse_.begin(), mouse_.end(), [](const Edge& e) { return e.down; });
}

// The first entry with the name wins. The pointer goes into the public axes vector, so it must not
// be kept across changes to that vector.
const AxisDefinition* InputState::FindAxis(const std::string& name) const {
    for (const auto& a : axes)
        if (a.name == name) return &a;
    return nullptr;
}

const ButtonDefinition* InputState::FindButton(const std::string& name) const {
    for (const auto& b : buttons)
        if (b.name == name) return &b;
    return nullptr;
}

float InputState::GetAxis(const std::string& name) const {
    // An override wins over every other source, is returned unclamped, and works even for a name
    // that has no definition.
    if (auto it = axisOverrides_.find(name); it != axisOverrides_.end()) return it->second;
    const AxisDefinition* a = FindAxis(name);
    if (!a) return 0;
    if (a->mouseAxis != 0) return RawValue(*a);
    auto it = axisValues_.find(name);
    const float keys = it == axisValues_.end() ? 0.f : it->second;
    // A full key press plus a stick at 0.8 would make 1.8, so the sum is limited to 1. Mouse axes
    // return earlier and are not limited.
    return Mathf::Clamp(keys + PadValue(*a), -1.f, 1.f);
}

// Same sources as GetAxis, but keys count as -1, 0 or 1 at once instead of the ramped value.
float InputState::GetAxisRaw(const std::string& name) const {
    if (auto it = axisOverrides_.find(name); it != axisOverrides_.end()) return it->second;
    const AxisDefinition* a = FindAxis(name);
    if (!a) return 0.f;
    return a->mouseAxis != 0 ? RawValue(*a) : Mathf::Clamp(RawValue(*a) + PadValue(*a), -1.f, 1.f);
}

bool InputState::GetButton(const std::string& name) const {
    // Unlike an axis override, a button override only adds a source: when it is up, the bound keys
    // and mouse button still decide.
    if (auto it = buttonOverrides_.find(name); it != buttonOverrides_.end() && it->second.down) return true;
    const ButtonDefinition* b = FindButton(name);
    return b && (GetKey(b->key) || GetKey(b->altKey) || GetMouseButton(b->mouseButton));
}

bool InputState::GetButtonDown(const std::string& name) const {
    if (auto it = buttonOverrides_.find(name); it != buttonOverrides_.end() && it->second.pressed) return true;
    const ButtonDefinition* b = FindButton(name);
    return b && (GetKeyDown(b->key) || GetKeyDown(b->altKey) || GetMouseButtonDown(b->mouseButton));
}

bool InputState::GetButtonUp(const std::string& name) const {
    if (auto it = buttonOverrides_.find(name); it != buttonOverrides_.end() && it->second.released) return true;
    const ButtonDefinition* b = FindButton(name);
    return b && (GetKeyUp(b->key) || GetKeyUp(b->altKey) || GetMouseButtonUp(b->mouseButton));
}

InputState& Input::state() { return *bound; }
// Null goes back to the built-in state, so state() has an object to return. The pointer is not
// owned; bind another state, or null, before the bound one is destroyed.
void Input::Bind(InputState* s) { bound = s ? s : &standalone; }

}  // namespace isles
