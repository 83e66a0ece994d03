#pragma once
/// Process-wide lists of the active render components. Components join in OnEnable and leave
/// in OnDisable, so they work as plain data when no RenderSystem runs.
#include <algorithm>
#include <vector>

namespace isles::detail {

class RenderRegistry {
public:
    /// Active components of one kind, in the order they became active.
    template <typename T>
    static std::vector<T*>& List() {
        static std::vector<T*> list;
        return list;
    }
    template <typename T>
    static void Add(T* item) {
        auto& list = List<T>();
        if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
    }
    template <typename T>
    static void Remove(T* item) {
        auto& list = List<T>();
        auto it = std::find(list.begin(), list.end(), item);
        if (it != list.end()) list.erase(it);
    }
};

}  // namespace isles::detail
