#pragma once
/// One pass over a canvas tree in drawing order: resolves every rectangle, and optionally
/// records the pointer targets and appends the triangles of every visible graphic.
#include <vector>

#include "engine/ui/UiRect.h"

namespace isles {

class Canvas;
class GameObject;
class RectTransform;
class UiControl;
class UiMesh;

/// An element that takes pointers, with the control its events go to (null for a bare panel).
struct UiHit {
    RectTransform* node = nullptr;
    UiControl* control = nullptr;
    UiRect rect;
    UiRect clip;
    bool clipped = false;
    /// Whether the point lands on it (inside its rectangle and its clip).
    bool Contains(Vector2 p) const { return rect.Contains(p) && (!clipped || clip.Contains(p)); }
};

class CanvasWalk {
public:
    /// `hits` and `mesh` may be null to skip that output.
    CanvasWalk(int width, int height, std::vector<UiHit>* hits, UiMesh* mesh)
        : width_(width), height_(height), hits_(hits), mesh_(mesh) {}
    void Run(Canvas& canvas);

private:
    struct State {
        Vector2 scale{1, 1};
        float alpha = 1;
        bool blocks = true;
        bool interactable = true;
        bool clipped = false;
        UiRect clip;
        UiControl* control = nullptr;
    };
    void Visit(GameObject& go, const UiRect& parentRect, State state, bool root);

    int width_, height_;
    std::vector<UiHit>* hits_;
    UiMesh* mesh_;
};

}  // namespace isles
