#pragma once
/// A frame-time graph with the frame rate in digits, drawn over the frame when shown.
#include <array>
#include <chrono>

#include "engine/render/Overlay.h"

namespace isles {

class FrameTimeOverlay : public OverlaySource {
public:
    FrameTimeOverlay();
    ~FrameTimeOverlay() override;
    FrameTimeOverlay(const FrameTimeOverlay&) = delete;
    FrameTimeOverlay& operator=(const FrameTimeOverlay&) = delete;

    bool visible = false;
    /// Records one frame's duration in seconds (BuildOverlay records wall time itself when this
    /// is never called).
    void AddFrame(float seconds);
    /// Average frames per second over the recorded history.
    float averageFps() const;
    void BuildOverlay(OverlayDrawList& list, int targetWidth, int targetHeight) override;
    int overlayOrder() const override { return 1000; }

private:
    static constexpr int kHistory = 120;
    std::array<float, kHistory> times_{};
    int next_ = 0, count_ = 0;
    bool fed_ = false;
    std::chrono::steady_clock::time_point last_;
    bool hasLast_ = false;
};

}  // namespace isles
