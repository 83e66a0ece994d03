#pragma once
/// Where a UI object sits inside its parent's rectangle: anchors (fractions of the parent),
/// pivot, position of the pivot from the anchors and size beyond them, in canvas units.
/// The object's Transform parent is the layout parent; its local scale scales about the pivot.
#include <cstddef>

#include "engine/scene/Component.h"
#include "engine/ui/UiRect.h"

namespace isles {

class Canvas;
class CanvasGroup;
class Graphic;
class RectMask;
class UiControl;

/// Common anchor points of a parent rectangle.
namespace UiAnchor {
inline constexpr Vector2 BottomLeft{0, 0}, Bottom{0.5f, 0}, BottomRight{1, 0};
inline constexpr Vector2 Left{0, 0.5f}, Center{0.5f, 0.5f}, Right{1, 0.5f};
inline constexpr Vector2 TopLeft{0, 1}, Top{0.5f, 1}, TopRight{1, 1};
}  // namespace UiAnchor

class RectTransform final : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    /// Pivot position relative to the anchor reference point, in canvas units.
    Vector2 anchoredPosition{};
    /// Size added to the anchors' span, in canvas units (the size when both anchors coincide).
    Vector2 sizeDelta{100, 100};

    /// Anchors and pivot at one point of the parent; the pivot placed at `position` with `size`.
    void Place(Vector2 anchor, Vector2 position, Vector2 size);
    /// Fills the parent less margins (units) on each side.
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

    /// The rectangle in screen pixels from the last layout.
    const UiRect& screenRect() const { return rect_; }
    /// Pixels per canvas unit here (canvas scale factor times the local scales), from the last layout.
    Vector2 pixelScale() const { return scale_; }
    /// The rectangle this object gets inside a parent rectangle, and the scale its children get.
    UiRect Compute(const UiRect& parent, Vector2 parentScale, Vector2* ownScale = nullptr) const;
    /// Stores the result of a layout pass.
    void SetResolved(const UiRect& rect, Vector2 scale) {
        rect_ = rect;
        scale_ = scale;
    }

    /// The UI parts of this object, cached until its components change.
    struct Parts {
        Graphic* graphic = nullptr;
        UiControl* control = nullptr;
        CanvasGroup* group = nullptr;
        RectMask* mask = nullptr;
        Canvas* canvas = nullptr;
    };
    const Parts& parts();
    void InvalidateParts() { partsKey_ = static_cast<size_t>(-1); }

    void DeclareFields(FieldRegistry& f) override;

private:
    UiRect rect_;
    Vector2 scale_{1, 1};
    Parts parts_;
    size_t partsKey_ = static_cast<size_t>(-1);
};

}  // namespace isles
