#pragma once
/// A self-registration list of scene objects that its walks keep free of destroyed entries.
#include <cstddef>
#include <vector>

#include "common/ManualUpdatable.h"
#include "engine/scene/Ref.h"

namespace isles {

/// Entries are weak references in registration order. Every walk drops entries whose objects
/// were destroyed and keeps the order of the rest, so spawned NPCs and vehicles that die do not
/// grow the list for ever. Entries added during a walk are kept and walked in the same pass.
template <typename T>
class Registry {
public:
    struct Entry {
        Ref<T> ref;
        ManualUpdatable* driven = nullptr;  // cached at registration; null when T is not driven
    };

    /// Adds an object once (a second Add of the same live object is ignored).
    void Add(T* item) {
        if (!item) return;
        for (const Entry& e : entries_)
            if (e.ref.get() == item) return;
        entries_.push_back({Ref<T>(item), dynamic_cast<ManualUpdatable*>(item)});
    }
    /// Calls visit(T&, ManualUpdatable*) for every live entry, compacting out dead ones.
    template <typename Visit>
    void Walk(Visit&& visit) {
        size_t write = 0;
        for (size_t read = 0; read < entries_.size(); ++read) {
            Entry entry = entries_[read];  // a copy: visit may register new entries
            if (!entry.ref) continue;
            entries_[write++] = entry;
            visit(*entry.ref.get(), entry.driven);
        }
        entries_.resize(write);
    }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const std::vector<Entry>& entries() const { return entries_; }
    std::vector<Entry>& entries() { return entries_; }

private:
    std::vector<Entry> entries_;
};

}  // namespace isles
