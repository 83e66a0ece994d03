#pragma once
/// Keeps the routines behaviours started and resumes them once per frame.
#include <vector>

#include "engine/core/Routine.h"
#include "engine/scene/Ref.h"

namespace isles {

class Behaviour;

class RoutineScheduler {
public:
    /// Runs the routine up to its first wait and keeps it while its owner lives.
    void Start(Behaviour* owner, Routine routine);
    /// Resumes every routine whose wait is over; drops finished ones and those of dead owners.
    void Tick();
    /// Ends every routine of one owner.
    void StopAll(const Behaviour* owner);
    /// Ends every routine.
    void Clear() { entries_.clear(); }
    size_t count() const { return entries_.size(); }

private:
    struct Entry {
        Ref<Behaviour> owner;
        const Behaviour* ownerAddress;
        Routine routine;
    };
    std::vector<Entry> entries_;
    bool ticking_ = false;
};

}  // namespace isles
