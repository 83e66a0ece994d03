#pragma once
/// Lock-free hand-off of the latest value from one writer thread to one reader thread: the
/// writer fills its back buffer and publishes it; the reader takes the newest published one.
/// Neither side ever waits, and no buffer is touched by both at once.
#include <atomic>
#include <cstdint>

namespace isles {

template <typename T>
class TripleBuffer {
public:
    /// Writer: the buffer to fill before Publish.
    T& back() { return buffers_[back_]; }
    /// Writer: makes the back buffer the newest value and takes a free one as the next back.
    void Publish() {
        back_ = middle_.exchange(static_cast<uint8_t>(back_ | kFresh), std::memory_order_acq_rel) & kIndex;
    }
    /// Reader: true when a newer value was published; it is then front().
    bool Acquire() {
        if (!(middle_.load(std::memory_order_relaxed) & kFresh)) return false;
        front_ = middle_.exchange(front_, std::memory_order_acq_rel) & kIndex;
        return true;
    }
    /// Reader: the value taken by the last Acquire.
    const T& front() const { return buffers_[front_]; }

private:
    static constexpr uint8_t kIndex = 3;
    static constexpr uint8_t kFresh = 4;
    T buffers_[3]{};
    std::atomic<uint8_t> middle_{1};
    uint8_t back_ = 0;   // writer only
    uint8_t front_ = 2;  // reader only
};

}  // namespace isles
