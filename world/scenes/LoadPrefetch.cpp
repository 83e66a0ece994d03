/*
 * Runs world generation and sound synthesis on separate async tasks, and hands the layout over
 * once, under a mutex that guards the future and its seed and size.
 */
#include "world/scenes/LoadPrefetch.h"

#include "engine/audio/AudioClips.h"
#include "world/gen/WorldGenerator.h"

namespace isles {

LoadPrefetch::~LoadPrefetch() {
    if (work_.valid()) work_.wait();
    if (sounds_.valid()) sounds_.wait();
}

void LoadPrefetch::Start(uint32_t seed, int sizeFactor) {
    std::lock_guard lock(mutex_);
    if (work_.valid()) return;
    seed_ = seed;
    sizeFactor_ = sizeFactor;
    work_ = std::async(std::launch::async, [seed, sizeFactor] { return WorldGenerator::Generate(seed, sizeFactor); });
    // The clips are made once per run; whoever asks for one first waits for it.
    if (!sounds_.valid()) sounds_ = std::async(std::launch::async, [] { AudioClips::SynthesizeAll(); });
}

WorldLayout LoadPrefetch::Take(uint32_t seed, int sizeFactor) {
    std::unique_lock lock(mutex_);
    if (work_.valid()) {
        const bool same = seed == seed_ && sizeFactor == sizeFactor_;
        // Waits if needed and leaves work_ invalid, so Start can launch again. A layout for
        // another seed or size is dropped.
        WorldLayout layout = work_.get();
        if (same) return layout;
    }
    // Generation is slow and needs no shared state.
    lock.unlock();
    return WorldGenerator::Generate(seed, sizeFactor);
}

}  // namespace isles
