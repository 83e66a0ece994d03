/*
 * Turns anchors, pivot and offsets into a pixel rectangle inside a parent's rectangle, and looks
 * up the UI components on the same object. Place and Stretch just write fields; Compute reads them
 * and stores nothing, so the result lasts once SetResolved is given it.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiControl.h"

namespace isles {

void RectTransform::Place(Vector2 anchor, Vector2 position, Vector2 size) {
    anchorMin = anchorMax = pivot = anchor;
    anchoredPosition = position;
    sizeDelta = size;
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    // The negative size undoes the full anchor span, and the position shifts the centred pivot to
    // even out unequal margins. At scale 1 in a parent 200 wide, left 10 and right 30 give size
    // -40 and position -10: width 160, from 10 to 170.
    sizeDelta = {-(left + right), -(bottom + top)};
    anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
}

UiRect RectTransform::Compute(const UiRect& parent, Vector2 parentScale, Vector2* ownScale) const {
    Vector2 aMin{parent.x + parent.w * anchorMin.x, parent.y + parent.h * anchorMin.y};
    Vector2 aMax{parent.x + parent.w * anchorMax.x, parent.y + parent.h * anchorMax.y};
    Vector2 span = aMax - aMin;
    Vector2 size{span.x + sizeDelta.x * parentScale.x, span.y + sizeDelta.y * parentScale.y};
    Vector2 at{aMin.x + span.x * pivot.x + anchoredPosition.x * parentScale.x,
               aMin.y + span.y * pivot.y + anchoredPosition.y * parentScale.y};
    Vector3 local = transform().localScale();
    // The pivot point `at` is found before the local scale applies, so scaling leaves it in place.
    size = {std::max(0.f, size.x * local.x), std::max(0.f, size.y * local.y)};
    if (ownScale) *ownScale = {parentScale.x * local.x, parentScale.y * local.y};
    return {at.x - size.x * pivot.x, at.y - size.y * pivot.y, size.x, size.y};
}

const RectTransform::Parts& RectTransform::parts() {
    const auto& comps = gameObject().components();
    // The key is only the component count. Swapping one component for another leaves the count
    // equal, so that needs InvalidateParts.
    if (partsKey_ == comps.size()) return parts_;
    parts_ = {};
    for (const auto& c : comps) {
        Component* p = c.get();
        if (!parts_.graphic) parts_.graphic = dynamic_cast<Graphic*>(p);
        if (!parts_.control) parts_.control = dynamic_cast<UiControl*>(p);
        if (!parts_.group) parts_.group = dynamic_cast<CanvasGroup*>(p);
        if (!parts_.mask) parts_.mask = dynamic_cast<RectMask*>(p);
        if (!parts_.canvas) parts_.canvas = dynamic_cast<Canvas*>(p);
    }
    partsKey_ = comps.size();
    return parts_;
}

void RectTransform::DeclareFields(FieldRegistry& f) {
    f.Field("anchorMin", anchorMin);
    f.Field("anchorMax", anchorMax);
    f.Field("pivot", pivot);
    f.Field("anchoredPosition", anchoredPosition);
    f.Field("sizeDelta", sizeDelta);
}

}  // namespace isles
