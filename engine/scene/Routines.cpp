#include "engine/scene/Routines.h"

#include "engine/scene/Behaviour.h"

namespace isles {

void RoutineScheduler::Start(Behaviour* owner, Routine routine) {
    if (!routine.Tick()) return;  // finished without waiting
    entries_.push_back({Ref<Behaviour>(owner), owner, std::move(routine)});
}

void RoutineScheduler::Tick() {
    // Routines started during this tick wait for the next one.
    ticking_ = true;
    size_t n = entries_.size();
    for (size_t i = 0; i < n && i < entries_.size(); ++i) {
        auto& e = entries_[i];
        if (!e.owner) continue;
        Routine r = std::move(e.routine);
        bool alive = r.Tick();
        entries_[i].routine = std::move(r);
        if (!alive) entries_[i].owner = nullptr;
    }
    ticking_ = false;
    std::erase_if(entries_, [](const Entry& e) { return !e.owner || e.routine.done(); });
}

void RoutineScheduler::StopAll(const Behaviour* owner) {
    for (auto& e : entries_)
        if (e.ownerAddress == owner) e.owner = nullptr;
    // During a tick the entries are erased when it ends: a routine may stop its own owner.
    if (!ticking_) std::erase_if(entries_, [](const Entry& e) { return !e.owner; });
}

}  // namespace isles
