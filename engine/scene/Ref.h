#pragma once
/// Weak, generation-checked handle to an object or component: `if (ref)` is the liveness test.
#include <cstddef>
#include <type_traits>

#include "engine/scene/Object.h"

namespace isles {

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) { Assign(object); }
    Ref(T& object) { Assign(&object); }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Assign(other.get());
    }

    /// The object, or null once it has been destroyed.
    T* get() const { return (ptr_ && HandleTable::Alive(index_, generation_)) ? ptr_ : nullptr; }
    /// The object while it lives and is active (a component: active and enabled), else null;
    /// a manager's loop over its handles reads only the handles and the handle table for this.
    /// A null handle needs no test of its own (slot 0 never matches its zero generation), and a
    /// handle that matches was taken from a live object, so its pointer is set.
    T* active() const {
        if (!HandleTable::AliveAndActive(index_, generation_)) return nullptr;
        if (!ptr_) __builtin_unreachable();
        return ptr_;
    }
    /// The object and its activity flags (HandleSlot::Active, HandleSlot::HostActive) from one
    /// read of the handle table; null once it has been destroyed.
    T* get(uint32_t& flags) const {
        flags = HandleTable::State(index_, generation_);
        if (!(flags & HandleSlot::Alive)) return nullptr;
        if (!ptr_) __builtin_unreachable();
        return ptr_;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    explicit operator T*() const { return get(); }

    /// Two handles are equal when both point at the same live object, or both are dead or null.
    template <typename U>
    bool operator==(const Ref<U>& other) const {
        return static_cast<const void*>(get()) == static_cast<const void*>(other.get());
    }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* other) const { return get() == other; }

private:
    void Assign(T* object) {
        ptr_ = object;
        if (object) {
            const Object* base = object;
            index_ = base->handleIndex();
            generation_ = base->handleGeneration();
        }
    }

    T* ptr_ = nullptr;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace isles
