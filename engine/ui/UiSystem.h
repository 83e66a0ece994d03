#pragma once
/// The UI service: keeps the enabled canvases, lays them out each frame, sends mouse and touch
/// pointers to the controls under them (front to back, several fingers at once), feeds the
/// keyboard to the focused input field, and draws every canvas over the 3D frame.
#include <vector>

#include "engine/core/Input.h"
#include "engine/render/Overlay.h"
#include "engine/scene/EngineSystem.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/UiControl.h"

namespace isles {

class UiSystem final : public EngineSystem, public OverlaySource {
public:
    /// Pixels a pointer may move before a press on a button turns into a scroll drag.
    static constexpr float kDragThreshold = 10;

    UiSystem();
    ~UiSystem() override;

    /// The UI system of the running engine, or null.
    static UiSystem* Find();
    /// Whether a point is over a UI element of the running engine's UI (false without one).
    static bool PointerOverUI(Vector2 screen);

    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);

    /// Lays out every canvas for a screen size and refreshes the pointer targets.
    void UpdateLayout(int width, int height);
    void UpdateLayout();

    /// The front-most element under a point, or null.
    const UiHit* Raycast(Vector2 screen) const;
    /// Every element under a point, front first.
    std::vector<const UiHit*> RaycastAll(Vector2 screen) const;
    /// How many pointer-taking elements lie under a point.
    int RaycastCount(Vector2 screen) const { return static_cast<int>(RaycastAll(screen).size()); }
    /// Whether a point is over a UI element.
    bool IsPointerOverUI(Vector2 screen) const { return Raycast(screen) != nullptr; }
    /// Whether a pointer (a finger id, or -1 for the mouse) is over a UI element this frame.
    bool IsPointerOverUI(int pointerId) const;
    /// Whether the mouse or any touch is over a UI element this frame.
    bool IsPointerOverUI() const;

    // EngineSystem
    void ProcessInput() override;
    void BeforeSceneUnload() override;
    // OverlaySource
    void BuildOverlay(OverlayDrawList& list, int targetWidth, int targetHeight) override;
    int overlayOrder() const override { return 100; }

private:
    struct Sample {
        int id;
        Vector2 position, delta;
        TouchPhase phase;
    };
    struct PointerState {
        int id;
        Ref<UiControl> control;
        Vector2 pressPosition, lastPosition;
        bool dragging = false;
    };
    std::vector<Canvas*> SortedCanvases();
    std::vector<Sample> Samples(const InputState& in) const;
    void Down(const Sample& s);
    void Move(PointerState& p, const Sample& s);
    void Release(PointerState& p, const Sample* s, bool click);
    void UpdateHover(const InputState& in);
    static UiControl* DragHandlerAbove(UiControl* control);

    std::vector<Ref<Canvas>> canvases_;
    std::vector<UiHit> hits_;
    std::vector<PointerState> pointers_;
    Ref<UiControl> hovered_;
    bool scanned_ = false;
};

}  // namespace isles
