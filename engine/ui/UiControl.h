#pragma once
/// Base of the UI parts that take pointers (buttons, sliders, toggles, input fields, scroll
/// views, joysticks). The UI system sends pointer events to the control nearest above the
/// element hit; handlers are called by name through the scene's handler registry.
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/UiComponent.h"
#include "engine/ui/UiRect.h"

namespace isles {

/// One pointer (a touch, or the mouse as pointer -1) as a control sees it.
struct PointerEvent {
    int pointerId = -1;
    Vector2 position, delta, pressPosition;
};

class UiControl : public UiComponent {
public:
    /// Takes input at all; off shows the disabled look.
    bool interactable = true;

    /// Interactable, active and enabled, under an enabled canvas, and no CanvasGroup above turns it off.
    bool IsInteractable() const;
    /// The mouse is over it (desktop only).
    bool hovered() const { return hovered_; }
    /// A pointer is held down on it.
    bool pressed() const { return pressCount_ > 0; }

    virtual void OnPointerDown(const PointerEvent&) {}
    /// The pointer that went down on it was released or taken away (always follows a down).
    virtual void OnPointerUp(const PointerEvent&) {}
    /// Released over it after going down on it.
    virtual void OnPointerClick(const PointerEvent&) {}
    /// Controls that follow a moving pointer (sliders, joysticks, scroll views).
    virtual bool HandlesDrag() const { return false; }
    virtual void OnDrag(const PointerEvent&) {}
    /// Controls that take the mouse wheel.
    virtual bool HandlesScroll() const { return false; }
    virtual void OnScroll(float) {}
    /// Called by the layout after this object's rectangle is known, before its children's.
    virtual void OnLayout(const UiRect&, Vector2 /*scale*/) {}

    void OnDisable() override;
    void DeclareFields(FieldRegistry& f) override;

protected:
    /// Interactable as the last layout pass saw it (groups included), cheap for per-frame looks.
    bool layoutInteractable() const { return interactable && groupAllows_; }
    /// Calls a handler by name with an argument; false (and a warning) when none is bound.
    bool InvokeHandler(const std::string& name, const std::string& arg) const;

private:
    friend class UiSystem;
    friend class CanvasWalk;
    int pressCount_ = 0;
    bool groupAllows_ = true;
    bool hovered_ = false;
};

}  // namespace isles
