#pragma once
/// Work for the game scene that touches no engine state, started on a worker thread while the
/// loading screen holds: the world's layout and the synthesized sounds. The build takes the
/// layout from here when it was made for the same seed and size, and makes it itself otherwise,
/// so the world is the same either way.
#include <cstdint>
#include <future>
#include <mutex>
#include <optional>

#include "world/gen/WorldLayout.h"

namespace isles {

class LoadPrefetch {
public:
    LoadPrefetch() = default;
    /// Waits for the worker.
    ~LoadPrefetch();
    LoadPrefetch(const LoadPrefetch&) = delete;
    LoadPrefetch& operator=(const LoadPrefetch&) = delete;

    /// Starts the worker for this world unless one is running or its layout is waiting.
    void Start(uint32_t seed, int sizeFactor);
    /// The layout of this world: the prefetched one (waiting for the worker if need be) or,
    /// when none was started for it, a new one.
    WorldLayout Take(uint32_t seed, int sizeFactor);

private:
    std::mutex mutex_;
    std::future<WorldLayout> work_;
    std::future<void> sounds_;
    uint32_t seed_ = 0;
    int sizeFactor_ = 0;
};

}  // namespace isles
