#pragma once
/// A pressable control: a click calls the handler named `onClick` with `argument`; touch
/// buttons also name handlers for the moment a pointer goes down and comes up. Tints its
/// graphic with the state colours.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Handlers.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiControl.h"

namespace isles {

/// Tints of a control's graphic in each state.
struct ColorBlock {
    Color normal{1, 1, 1, 1};
    Color highlighted{1.08f, 1.08f, 1.08f, 1};
    Color pressed{0.78f, 0.78f, 0.78f, 1};
    Color disabled{0.55f, 0.55f, 0.55f, 0.5f};
};

class Button final : public UiControl, public Pressable {
public:
    /// Handler called on click, and its argument text.
    std::string onClick;
    std::string argument;
    /// Handlers called when a pointer goes down on it and when that pointer comes up.
    std::string onPointerDownHandler;
    std::string onPointerUpHandler;
    ColorBlock colors;
    /// The graphic tinted by state; the graphic on the same object when unset.
    Ref<Graphic> targetGraphic;

    /// Also calls a function on click (for engine-side panels).
    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }

    // Pressable: what the scenario runner presses.
    const std::string& handlerName() const override { return onClick.empty() ? onPointerDownHandler : onClick; }
    const std::string& handlerArg() const override { return argument; }
    bool CanPress() const override { return IsInteractable(); }
    /// Goes down, up and clicks, as a tap would.
    void Press() override;

    void OnPointerDown(const PointerEvent&) override;
    void OnPointerUp(const PointerEvent&) override;
    void OnPointerClick(const PointerEvent&) override;
    void OnLayout(const UiRect& rect, Vector2 scale) override;
    void DeclareFields(FieldRegistry& f) override;

private:
    void Click();
    std::vector<std::function<void()>> listeners_;
};

}  // namespace isles
