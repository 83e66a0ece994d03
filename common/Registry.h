#pragma once
/// A self-registration list of driven scene objects that its walks keep free of destroyed entries.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "common/ManualUpdatable.h"
#include "engine/scene/Ref.h"

namespace isles {

/// Entries are weak references in registration order, kept contiguous so a walk reads the list and
/// one handle-table slot per entry before it calls the object (directly, not through the
/// interface, when T's step is final). Every walk drops entries whose objects were destroyed and
/// keeps the order of the rest, so spawned NPCs and vehicles that die do not grow the list for
/// ever. Entries added during a walk are kept and walked in the same pass.
template <typename T>
class Registry {
    static_assert(std::is_base_of_v<ManualUpdatable, T>, "a registry holds objects its manager drives");

public:
    struct Entry {
        Ref<T> ref;
    };

    /// Adds an object once (a second Add of the same live object is ignored).
    void Add(T* item) {
        if (!item) return;
        for (const Entry& e : entries_)
            if (e.ref.get() == item) return;
        entries_.push_back({Ref<T>(item)});
    }
    /// ManualUpdate on every live entry whose game object is active in the hierarchy (whether or
    /// not the component itself is enabled), in order.
    void UpdateActive() { Update(HandleSlot::HostActive); }
    /// ManualUpdate on every live entry, active or not, in order.
    void UpdateAll() { Update(0); }

    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const std::vector<Entry>& entries() const { return entries_; }
    std::vector<Entry>& entries() { return entries_; }

private:
    // ManualUpdate on the entry's object if it lives and has the needed flags; false once it died.
    // By value: ManualUpdate may register new entries and move the list.
    static bool Drive(Entry entry, uint32_t needed) {
        uint32_t flags;
        T* item = entry.ref.get(flags);
        if (!item) [[unlikely]]
            return false;
        if ((flags & needed) == needed) [[likely]]
            item->ManualUpdate();
        return true;
    }

    void Update(uint32_t needed) {
        // Nothing moves until the first destroyed entry; from there the live ones close the gaps.
        size_t read = 0;
        while (read < entries_.size() && Drive(entries_[read], needed)) ++read;
        if (read == entries_.size()) return;
        size_t write = read;
        for (++read; read < entries_.size(); ++read) {
            const Entry entry = entries_[read];
            if (Drive(entry, needed)) entries_[write++] = entry;
        }
        entries_.resize(write);
    }

    std::vector<Entry> entries_;
};

}  // namespace isles
