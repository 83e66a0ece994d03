/*
 * Times frames into a ring buffer and draws them as a bar graph with the average rate in digits.
 * The object is in the overlay registry from construction to destruction. Each BuildOverlay call
 * first records the time since the previous call, unless AddFrame has been fed from outside, then
 * appends rectangles to the shared list and closes them with one batch.
 */
#include "engine/render/FrameTimeOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

namespace isles {
namespace {

void Rect(OverlayDrawList& l, float x, float y, float w, float h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    auto base = static_cast<uint32_t>(l.vertices.size());
    l.vertices.push_back({x, y, 0, 0, r, g, b, a});
    l.vertices.push_back({x + w, y, 1, 0, r, g, b, a});
    l.vertices.push_back({x + w, y + h, 1, 1, r, g, b, a});
    l.vertices.push_back({x, y + h, 0, 1, r, g, b, a});
    l.indices.insert(l.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Seven-segment digit: segments a..g as bits 0..6.
void Digit(OverlayDrawList& l, char c, float x, float y, float s) {
    static const uint8_t masks[10] = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};
    // Other characters draw nothing.
    if (c < '0' || c > '9') return;
    uint8_t m = masks[c - '0'];
    float t = s * 0.2f, w = s, h = s * 2;
    struct Seg { float x, y, w, h; };
    // In the order of the mask bits, within a cell s wide and 2s high with y growing upwards.
    const Seg segs[7] = {{0, h - t, w, t}, {w - t, h / 2, t, h / 2}, {w - t, 0, t, h / 2}, {0, 0, w, t},
                         {0, 0, t, h / 2}, {0, h / 2, t, h / 2}, {0, h / 2 - t / 2, w, t}};
    for (int i = 0; i < 7; ++i)
        if (m & (1 << i)) Rect(l, x + segs[i].x, y + segs[i].y, segs[i].w, segs[i].h, 255, 255, 255, 235);
}

}  // namespace

FrameTimeOverlay::FrameTimeOverlay() { OverlayRegistry::Add(this); }
FrameTimeOverlay::~FrameTimeOverlay() { OverlayRegistry::Remove(this); }

void FrameTimeOverlay::AddFrame(float seconds) {
    fed_ = true;
    times_[next_] = seconds;
    next_ = (next_ + 1) % kHistory;
    count_ = std::min(count_ + 1, kHistory);
}

float FrameTimeOverlay::averageFps() const {
    float sum = 0;
    for (int i = 0; i < count_; ++i) sum += times_[i];
    // Frames over total time, not a mean of rates: 10 ms and 30 ms give 2 / 0.04 = 50.
    return sum > 0 ? static_cast<float>(count_) / sum : 0.f;
}

void FrameTimeOverlay::BuildOverlay(OverlayDrawList& list, int targetWidth, int targetHeight) {
    auto now = std::chrono::steady_clock::now();
    if (!fed_ && hasLast_) {
        AddFrame(std::chrono::duration<float>(now - last_).count());
        // AddFrame has just set the flag; without this reset the overlay would time only one frame
        // itself.
        fed_ = false;
    }
    // Updated even while hidden, so the graph has a history as soon as it is shown.
    last_ = now;
    hasLast_ = true;
    if (!visible) return;
    auto first = static_cast<uint32_t>(list.indices.size());
    // Sizes are for 720 lines and grow with the target: 1080 gives 1.5. Smaller targets stay at 1.
    float scale = std::max(1.f, targetHeight / 720.f);
    float bar = 2 * scale, graphH = 60 * scale, pad = 8 * scale;
    float x0 = pad, y0 = targetHeight - pad - graphH - 30 * scale;
    (void)targetWidth;
    Rect(list, x0 - 4 * scale, y0 - 4 * scale, kHistory * bar + 8 * scale, graphH + 38 * scale, 10, 14, 22, 170);
    // Reference lines at 60 and 30 frames per second.
    for (float ms : {16.7f, 33.3f}) Rect(list, x0, y0 + graphH * ms / 50.f, kHistory * bar, scale, 120, 130, 150, 160);
    for (int i = 0; i < count_; ++i) {
        // Oldest first: with a full buffer and next_ at 5, i = 0 reads slot 5. Adding kHistory
        // keeps the index from going negative.
        float ms = times_[(next_ - count_ + i + kHistory) % kHistory] * 1000.f;
        // 50 ms fills the graph, so 25 ms reaches half way and longer frames are cut off at the
        // top.
        float h = std::min(ms / 50.f, 1.f) * graphH;
        // Green up to 16.8 ms, yellow up to 33.4 ms, red above.
        uint8_t r = ms > 33.4f ? 240 : (ms > 16.8f ? 240 : 90), g = ms > 33.4f ? 80 : (ms > 16.8f ? 200 : 220);
        Rect(list, x0 + i * bar, y0, bar * 0.8f, std::max(h, scale), r, g, 90, 220);
    }
    std::string fps = fmt::format("{}", static_cast<int>(std::lround(averageFps())));
    float s = 9 * scale;
    for (size_t i = 0; i < fps.size(); ++i) Digit(list, fps[i], x0 + i * s * 1.5f, y0 + graphH + 6 * scale, s * 0.9f);
    OverlayBatch b;
    // The list may already hold other geometry, so the batch covers just the indices added here.
    b.firstIndex = first;
    b.indexCount = static_cast<uint32_t>(list.indices.size()) - first;
    list.batches.push_back(b);
}

}  // namespace isles
