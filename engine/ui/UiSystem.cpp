/*
 * Walks the enabled root canvases in sorting order and turns mouse and touch input into calls on
 * UiControl. ProcessInput lays out first, which refills hits_ from back to front, so Raycast reads
 * it from the end to find the front-most element. A pressed pointer has a PointerState from Down
 * to Release that carries its control through Move, and the control's pressCount_ goes up and down
 * with it. BuildOverlay runs the same CanvasWalk with a mesh in place of the hit list, so drawing
 * leaves the pointer targets as they were.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <limits>

#include "engine/core/Screen.h"
#include "engine/scene/Engine.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiMesh.h"

namespace isles {
namespace {
constexpr int kGone = std::numeric_limits<int>::min();  // marks a pointer state for removal
}  // namespace

UiSystem::UiSystem() { OverlayRegistry::Add(this); }
UiSystem::~UiSystem() { OverlayRegistry::Remove(this); }

UiSystem* UiSystem::Find() { return Engine::HasCurrent() ? Engine::Current().GetSystem<UiSystem>() : nullptr; }

bool UiSystem::PointerOverUI(Vector2 screen) {
    UiSystem* ui = Find();
    return ui && ui->IsPointerOverUI(screen);
}

void UiSystem::Register(Canvas* canvas) {
    // A canvas can arrive both by its own call and by the scan in SortedCanvases, so one already
    // held is not added again.
    if (std::none_of(canvases_.begin(), canvases_.end(), [&](const Ref<Canvas>& c) { return c.get() == canvas; }))
        canvases_.emplace_back(canvas);
}

void UiSystem::Unregister(Canvas* canvas) {
    std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.get() == canvas; });
}

std::vector<Canvas*> UiSystem::SortedCanvases() {
    if (!scanned_ && Engine::HasCurrent()) {
        // Canvases made before this system was added never registered themselves.
        scanned_ = true;
        for (Canvas* c : Engine::Current().scene().FindObjectsOfType<Canvas>())
            if (c->isActiveAndEnabled()) Register(c);
    }
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    std::vector<Canvas*> out;
    for (const Ref<Canvas>& c : canvases_)
        if (c->isActiveAndEnabled() && !c->gameObject().isDestroying() && c->isRootCanvas()) out.push_back(c.get());
    // Stable, so canvases with equal sortingOrder keep their registration order; a higher order is
    // walked later and ends up in front.
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

void UiSystem::UpdateLayout(int width, int height) {
    hits_.clear();
    for (Canvas* c : SortedCanvases()) CanvasWalk(width, height, &hits_, nullptr).Run(*c);
}

void UiSystem::UpdateLayout() { UpdateLayout(Screen::width(), Screen::height()); }

// The result points into hits_, so it holds only until the next layout or scene unload.
const UiHit* UiSystem::Raycast(Vector2 screen) const {
    for (auto it = hits_.rbegin(); it != hits_.rend(); ++it)
        if (it->Contains(screen)) return &*it;
    return nullptr;
}

std::vector<const UiHit*> UiSystem::RaycastAll(Vector2 screen) const {
    std::vector<const UiHit*> out;
    for (auto it = hits_.rbegin(); it != hits_.rend(); ++it)
        if (it->Contains(screen)) out.push_back(&*it);
    return out;
}

bool UiSystem::IsPointerOverUI(int pointerId) const {
    const InputState& in = Input::state();
    for (const Touch& t : in.touches())
        if (t.fingerId == pointerId) return IsPointerOverUI(t.position);
    return pointerId == -1 && !in.simulateTouchWithMouse && IsPointerOverUI(in.mousePosition());
}

bool UiSystem::IsPointerOverUI() const {
    const InputState& in = Input::state();
    if (!in.simulateTouchWithMouse && IsPointerOverUI(in.mousePosition())) return true;
    return std::any_of(in.touches().begin(), in.touches().end(), [&](const Touch& t) { return IsPointerOverUI(t.position); });
}

std::vector<UiSystem::Sample> UiSystem::Samples(const InputState& in) const {
    std::vector<Sample> out;
    for (const Touch& t : in.touches()) out.push_back({t.fingerId, t.position, t.deltaPosition, t.phase});
    if (!in.simulateTouchWithMouse) {
        Vector2 m = in.mousePosition();
        // The mouse counts as a pointer only while button 0 is in use; in other frames it gives no
        // sample, and ProcessInput drops its state.
        if (in.GetMouseButtonDown(0))
            out.push_back({-1, m, {}, TouchPhase::Began});
        else if (in.GetMouseButtonUp(0))
            out.push_back({-1, m, {}, TouchPhase::Ended});
        else if (in.GetMouseButton(0))
            out.push_back({-1, m, {}, TouchPhase::Moved});
    }
    return out;
}

void UiSystem::ProcessInput() {
    const InputState& in = Input::state();
    UpdateLayout();
    std::vector<Sample> samples = Samples(in);

    // Pointers that vanished, or whose control can no longer take input, let go of it: a held
    // touch button hidden mid-press still reports its release.
    for (PointerState& p : pointers_) {
        bool present = std::any_of(samples.begin(), samples.end(), [&](const Sample& s) { return s.id == p.id; });
        // A pointer that is still present stays in the list without a control, so that finger does
        // nothing more until it is lifted and pressed again.
        if (!present || (p.control && !p.control->IsInteractable())) Release(p, nullptr, false);
        if (!present) p.id = kGone;
    }
    std::erase_if(pointers_, [](const PointerState& p) { return p.id == kGone; });

    for (const Sample& s : samples) {
        auto it = std::find_if(pointers_.begin(), pointers_.end(), [&](const PointerState& p) { return p.id == s.id; });
        if (s.phase == TouchPhase::Began) {
            if (it != pointers_.end()) {
                // A new press under an id still tracked ends the old press first, without a click.
                Release(*it, &s, false);
                pointers_.erase(it);
            }
            Down(s);
        } else if (it == pointers_.end()) {
            // A pointer with no state, such as a finger held down through BeforeSceneUnload, is
            // ignored until its next Began.
            continue;
        } else if (s.phase == TouchPhase::Moved || s.phase == TouchPhase::Stationary) {
            Move(*it, s);
        } else {
            Release(*it, &s, s.phase == TouchPhase::Ended);
            pointers_.erase(std::find_if(pointers_.begin(), pointers_.end(), [&](const PointerState& p) { return p.id == s.id; }));
        }
    }

    if (float wheel = in.mouseScrollDelta(); wheel != 0)
        if (const UiHit* hit = Raycast(in.mousePosition()))
            for (UiControl* c = hit->control; c; c = DragHandlerAbove(c))
                if (c->HandlesScroll() && c->IsInteractable()) {
                    // HandlesScroll is tested for each candidate because DragHandlerAbove also
                    // returns controls that only handle drags.
                    c->OnScroll(wheel);
                    break;
                }

    UpdateHover(in);
    if (InputField* field = InputField::focused()) {
        if (!field->IsInteractable())
            field->DeactivateInputField();
        else
            field->ProcessKeyboard(in);
    }
}

void UiSystem::Down(const Sample& s) {
    const UiHit* hit = Raycast(s.position);
    UiControl* c = hit ? hit->control : nullptr;
    // Focus ends before the new control hears of the press, and a press on empty space ends it
    // too.
    if (InputField* field = InputField::focused(); field && field != c) field->DeactivateInputField();
    PointerState state{s.id, nullptr, s.position, s.position};
    if (c && c->IsInteractable()) {
        state.control = c;
        ++c->pressCount_;
    }
    // Stored even without a control, so a finger pressed beside a button and then slid onto it
    // does not press the button.
    pointers_.push_back(state);
    if (state.control) c->OnPointerDown({s.id, s.position, {}, s.position});
}

void UiSystem::Move(PointerState& p, const Sample& s) {
    Vector2 delta = s.position - p.lastPosition;
    p.lastPosition = s.position;
    UiControl* c = p.control.get();
    if (!c) return;
    if (c->HandlesDrag()) {
        if (delta.sqrMagnitude() > 0) c->OnDrag({p.id, s.position, delta, p.pressPosition});
        return;
    }
    // A press on a list entry that turns into a swipe scrolls the list instead.
    if ((s.position - p.pressPosition).magnitude() <= kDragThreshold) return;
    UiControl* drag = DragHandlerAbove(c);
    if (!drag) return;
    // The pressed control gets its OnPointerUp without a click, then the one above takes over.
    // That one gets no OnPointerDown, but its count is raised so that the later Release evens it
    // out.
    Release(p, &s, false);
    p.control = drag;
    p.dragging = true;
    ++drag->pressCount_;
    // The first delta covers the whole way from the press: pressed at y = 100 and now at 112, the
    // 12 pixels pass the threshold of 10 and are all handed over. Later moves continue from
    // lastPosition.
    drag->OnDrag({p.id, s.position, s.position - p.pressPosition, p.pressPosition});
}

void UiSystem::Release(PointerState& p, const Sample* s, bool click) {
    UiControl* c = p.control.get();
    p.control = nullptr;
    if (!c) return;
    // With two fingers on one control the count goes from 2 to 1, so pressed() stays true until
    // both are lifted.
    c->pressCount_ = std::max(0, c->pressCount_ - 1);
    PointerEvent e{p.id, s ? s->position : p.lastPosition, {}, p.pressPosition};
    c->OnPointerUp(e);
    // Interactability is asked after OnPointerUp, since that handler may have turned the control
    // off. Only the handover in Move sets dragging, so a control that handles its own drags can
    // still be clicked.
    if (!click || p.dragging || !c->IsInteractable()) return;
    const UiHit* hit = Raycast(e.position);
    if (hit && hit->control == c) c->OnPointerClick(e);
}

// Starts at the parent, so it never returns the control itself; disabled or non-interactable
// handlers are passed over and the climb goes on.
UiControl* UiSystem::DragHandlerAbove(UiControl* control) {
    for (Transform* t = control->transform().parent(); t; t = t->parent()) {
        auto* rt = t->gameObject().GetComponent<RectTransform>();
        UiControl* c = rt ? rt->parts().control : nullptr;
        if (c && c->enabled() && (c->HandlesDrag() || c->HandlesScroll()) && c->IsInteractable()) return c;
    }
    return nullptr;
}

void UiSystem::UpdateHover(const InputState& in) {
    UiControl* now = nullptr;
    if (!in.simulateTouchWithMouse)
        if (const UiHit* hit = Raycast(in.mousePosition())) now = hit->control;
    if (hovered_.get() == now) return;
    if (hovered_) hovered_->hovered_ = false;
    hovered_ = now;
    if (now) now->hovered_ = true;
}

// Held controls get no OnPointerUp here. canvases_ is kept, because SortedCanvases drops
// references that have gone empty.
void UiSystem::BeforeSceneUnload() {
    pointers_.clear();
    hits_.clear();
    hovered_ = nullptr;
}

void UiSystem::BuildOverlay(OverlayDrawList& list, int targetWidth, int targetHeight) {
    UiMesh mesh(list);
    for (Canvas* c : SortedCanvases()) CanvasWalk(targetWidth, targetHeight, nullptr, &mesh).Run(*c);
}

}  // namespace isles
