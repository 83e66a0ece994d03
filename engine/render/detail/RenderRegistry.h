#pragma once
/// Process-wide lists of the active render components. Components join in OnEnable and leave
/// in OnDisable, so they work as plain data when no RenderSystem runs.
#include <unordered_map>
#include <vector>

namespace isles::detail {

class RenderRegistry {
public:
    /// Active components of one kind, in the order they became active; a null entry is a
    /// component that left (skip it). Joining and leaving cost O(1) however long the list.
    template <typename T>
    static const std::vector<T*>& List() {
        return Of<T>().items;
    }
    template <typename T>
    static void Add(T* item) {
        auto& list = Of<T>();
        if (list.slots.try_emplace(item, list.items.size()).second) list.items.push_back(item);
    }
    template <typename T>
    static void Remove(T* item) {
        auto& list = Of<T>();
        auto it = list.slots.find(item);
        if (it == list.slots.end()) return;
        list.items[it->second] = nullptr;
        list.slots.erase(it);
        // Squeeze the holes out once they are half the list: amortised O(1) per removal.
        if (list.items.size() - list.slots.size() > list.items.size() / 2) list.Compact();
    }

private:
    template <typename T>
    struct Entries {
        std::vector<T*> items;
        std::unordered_map<T*, size_t> slots;
        void Compact() {
            size_t kept = 0;
            for (T* item : items)
                if (item) {
                    slots[item] = kept;
                    items[kept++] = item;
                }
            items.resize(kept);
        }
    };
    template <typename T>
    static Entries<T>& Of() {
        static Entries<T> list;
        return list;
    }
};

}  // namespace isles::detail
