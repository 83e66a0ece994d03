#pragma once
/// Hands work from helper threads to the main thread's next poll.
#include <functional>

namespace isles::net {

/// A process-wide queue of closures run by Poll() on the main thread.
class MainThreadQueue {
public:
    /// Queues fn; safe from any thread.
    static void Post(std::function<void()> fn);
    /// Runs everything queued so far, in order (main thread only).
    static void Drain();
};

}  // namespace isles::net
