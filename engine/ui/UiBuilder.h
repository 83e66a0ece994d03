#pragma once
/// Builds themed HUD widgets as scene objects: each call makes an object (with a RectTransform)
/// under a parent and returns its main component. The game shows and hides them through their
/// objects, and binds buttons by handler name.
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTheme.h"

namespace isles {

class Scene;
class Transform;

/// Where a widget goes: the pivot point of the parent it hangs from, its offset from there and
/// its size, in canvas units.
struct UiPlace {
    Vector2 anchor = UiAnchor::Center;
    Vector2 position{};
    Vector2 size{100, 40};
};

class UiBuilder {
public:
    explicit UiBuilder(Scene& scene, const UiTheme& theme = UiTheme::Default()) : scene_(scene), theme_(theme) {}
    const UiTheme& theme() const { return theme_; }

    /// A canvas laid out for a 450-unit-high screen.
    Canvas* CreateCanvas(const std::string& name, int sortingOrder = 0, Transform* parent = nullptr);
    /// An empty object filling its parent: a group to show and hide together.
    RectTransform* AddGroup(Transform* parent, const std::string& name);
    /// An empty object at a place.
    RectTransform* AddNode(Transform* parent, const std::string& name, const UiPlace& place);
    /// A rounded translucent panel with a faint border.
    Image* AddPanel(Transform* parent, const std::string& name, const UiPlace& place);
    /// A plain (optionally rounded) rectangle.
    Image* AddRect(Transform* parent, const std::string& name, const UiPlace& place, Color color, float radius = 0);
    /// An icon shape.
    Image* AddIcon(Transform* parent, const std::string& name, const UiPlace& place, Icon icon, Color color);
    /// A text; labels do not take pointers.
    Text* AddLabel(Transform* parent, const std::string& name, const UiPlace& place, const std::string& text, int fontSize,
                   TextAnchor alignment = TextAnchor::MiddleCenter);
    /// A rounded button with a bold label that calls `handler` with `argument` on click.
    Button* AddButton(Transform* parent, const std::string& name, const UiPlace& place, const std::string& label,
                      const std::string& handler, const std::string& argument = "");
    /// A round button showing an icon that calls `handler` on click.
    Button* AddIconButton(Transform* parent, const std::string& name, const UiPlace& place, Icon icon,
                          const std::string& handler, const std::string& argument = "");
    /// A round translucent touch button that calls `downHandler` when pressed and `upHandler` when let go.
    Button* AddHoldButton(Transform* parent, const std::string& name, const UiPlace& place, Icon icon,
                          const std::string& downHandler, const std::string& upHandler);
    /// A bar with a track, a coloured fill and a round handle.
    Slider* AddSlider(Transform* parent, const std::string& name, const UiPlace& place, float min, float max, float value,
                      Color fill);
    /// A check box with a label.
    Toggle* AddToggle(Transform* parent, const std::string& name, const UiPlace& place, const std::string& label, bool isOn,
                      const std::string& handler);
    /// A white rounded text box with a grey placeholder.
    InputField* AddInputField(Transform* parent, const std::string& name, const UiPlace& place, const std::string& placeholder,
                              ContentType type = ContentType::Standard);
    /// A clipped vertical list; add entries under `content` (anchored to its top).
    ScrollRect* AddScrollList(Transform* parent, const std::string& name, const UiPlace& place, float contentHeight);
    /// A round on-screen stick with a knob.
    Joystick* AddJoystick(Transform* parent, const std::string& name, const UiPlace& place);

private:
    RectTransform* Make(Transform* parent, const std::string& name, const UiPlace& place);

    Scene& scene_;
    const UiTheme& theme_;
};

}  // namespace isles
