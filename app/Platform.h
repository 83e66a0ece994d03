#pragma once
/// The devices of one run: window (or offscreen target), renderer, input backend, UI and
/// frame-time overlay. Headless runs get the null renderer, or, when a script takes
/// screenshots, an offscreen one that draws only the captured frames.
#include <memory>

namespace isles {

class Engine;
class Window;
class FrameTimeOverlay;

/// How the run shows itself.
enum class DisplayMode { Window, Offscreen, Null };

class Platform {
public:
    Platform(Engine& engine, DisplayMode mode, bool showFrameTime);
    ~Platform();
    /// Whether frames are drawn (a GL renderer exists).
    bool drawing() const { return drawing_; }
    /// Records a frame's wall time for the overlay.
    void RecordFrame(float seconds);
    /// The window, if this run has one (also offscreen).
    Window* window() const { return window_.get(); }

private:
    std::unique_ptr<Window> window_;
    std::unique_ptr<FrameTimeOverlay> overlay_;
    bool drawing_ = false;
};

}  // namespace isles
