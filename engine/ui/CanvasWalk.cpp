/*
 * Walks a canvas depth first, parents before children, carrying inherited scale, alpha, clip and
 * input flags in a State passed by value. What one object changes therefore reaches its subtree
 * but not its siblings. At each object group settings apply first, then the rectangle, the
 * control's layout, the graphic and the hit entry; a mask takes effect last.
 */
#include "engine/ui/CanvasWalk.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiControl.h"
#include "engine/ui/UiMesh.h"

namespace isles {

void CanvasWalk::Run(Canvas& canvas) {
    if (auto* scaler = canvas.gameObject().GetComponent<CanvasScaler>(); scaler && scaler->enabled())
        canvas.scaleFactor = scaler->ScaleFor(height_);
    // Written this way round to catch NaN as well as zero and negatives; a scaler's result for a
    // screen height of 0 becomes 1 here.
    if (!(canvas.scaleFactor > 0)) canvas.scaleFactor = 1;
    State root;
    root.scale = {canvas.scaleFactor, canvas.scaleFactor};
    if (mesh_) mesh_->SetClip(nullptr);
    Visit(canvas.gameObject(), {0, 0, static_cast<float>(width_), static_cast<float>(height_)}, root, true);
}

void CanvasWalk::Visit(GameObject& go, const UiRect& parentRect, State s, bool root) {
    if (!root && (!go.activeSelf() || go.isDestroying())) return;
    UiRect rect = parentRect;
    // Marks where this subtree's vertices begin, for the rotation at the end.
    size_t firstVertex = mesh_ ? mesh_->vertexCount() : 0;
    RectTransform* rt = go.GetComponent<RectTransform>();
    if (rt) {
        const RectTransform::Parts& p = rt->parts();
        if (!root && p.canvas && !p.canvas->enabled()) return;
        if (p.group && p.group->enabled()) {
            s.alpha *= Mathf::Clamp01(p.group->alpha);
            // Once an ancestor clears a flag, nothing below can set it again.
            s.blocks = s.blocks && p.group->blocksRaycasts;
            s.interactable = s.interactable && p.group->interactable;
        }
        Vector2 scale = s.scale;
        if (!root) rect = rt->Compute(parentRect, s.scale, &scale);
        rt->SetResolved(rect, scale);
        UiControl* control = p.control && p.control->enabled() ? p.control : nullptr;
        if (control) {
            control->groupAllows_ = s.interactable;
            // Comes before the drawing because a button tints its graphic here.
            control->OnLayout(rect, scale);
        }
        Graphic* graphic = p.graphic && p.graphic->enabled() ? p.graphic : nullptr;
        if (graphic && mesh_ && s.alpha > 0) {
            mesh_->SetClip(s.clipped ? &s.clip : nullptr);
            graphic->Draw(*mesh_, rect, s.alpha, scale);
        }
        if (control) s.control = control;
        // A raycast graphic without its own control reports the nearest enabled control above it.
        if (hits_ && s.blocks && (control || (graphic && graphic->raycastTarget)))
            hits_->push_back({rt, s.control, rect, s.clip, s.clipped});
        // Set after drawing, so the mask clips the children and not its own graphic.
        if (p.mask && p.mask->enabled()) {
            s.clip = s.clipped ? s.clip.Intersect(rect) : rect;
            s.clipped = true;
        }
        s.scale = scale;
    }
    for (Transform* child : go.transform().children()) Visit(child->gameObject(), rect, s, false);
    if (mesh_) {
        // A turned object turns its subtree about its pivot (drawing only; hits stay upright).
        Quaternion q = go.transform().localRotation();
        if (rt && !root && (q.z != 0 || q.x != 0 || q.y != 0)) {
            // Angle about z: z and w both 0.7071 give 90 degrees. Children have already been
            // turned, so nested turns add up.
            float degrees = 2 * std::atan2(q.z, q.w) * Rad2Deg;
            Vector2 pivot{rect.x + rect.w * rt->pivot.x, rect.y + rect.h * rt->pivot.y};
            mesh_->Rotate(firstVertex, pivot, degrees);
        }
    }
}

}  // namespace isles
