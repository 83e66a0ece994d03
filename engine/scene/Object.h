#pragma once
/// Base of everything a Ref can point at: a slot in a process-wide handle table whose
/// generation changes when the object dies, so stale handles test false.
#include <cstdint>
#include <string>

namespace isles {

/// One entry of the handle table.
struct HandleSlot {
    class Object* object = nullptr;
    uint32_t generation = 1;
    /// Mirrors the object's active state (a component: active and enabled), so a loop over handles
    /// tests liveness and activity in one read of this table.
    uint32_t active = 0;
};

/// Process-wide table of live objects; only the main thread touches it.
class HandleTable {
public:
    /// Takes a free slot for an object and returns its index.
    static uint32_t Acquire(Object* object);
    /// Frees a slot; every handle to it tests false from now on.
    static void Release(uint32_t index);
    /// True while the slot still holds the object with that generation (a slot's generation
    /// moves on when its object dies). Inline: every Ref dereference asks it.
    static bool Alive(uint32_t index, uint32_t generation) {
        return index != 0 && index < count_ && slots_[index].generation == generation;
    }
    /// Alive and active; the index must be one the table handed out (or 0, which never matches).
    static bool AliveAndActive(uint32_t index, uint32_t generation) {
        // Both words in one compare (the compiler reads them as one): active must be exactly 1.
        const HandleSlot& slot = slots_[index];
        return ((uint64_t(slot.active) << 32) | slot.generation) == ((uint64_t(1) << 32) | generation);
    }
    /// Records the object's active state in its slot.
    static void SetActive(uint32_t index, bool active) { slots_[index].active = active ? 1 : 0; }
    /// Current generation of a slot.
    static uint32_t Generation(uint32_t index);
    /// Number of live objects.
    static size_t LiveCount();

private:
    // The table's storage, mirrored here so Alive needs no call; kept by Acquire.
    static inline HandleSlot nullSlot_{};  // stands in for the table before its first object
    static inline HandleSlot* slots_ = &nullSlot_;
    static inline size_t count_ = 0;
};

/// Scene objects and components derive from this; it is neither copyable nor movable.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// Index of this object's handle slot.
    uint32_t handleIndex() const { return handleIndex_; }
    /// Generation of this object's handle slot.
    uint32_t handleGeneration() const { return handleGeneration_; }
    /// Stable id for logs and dumps.
    uint64_t instanceId() const { return (uint64_t(handleGeneration_) << 32) | handleIndex_; }

private:
    uint32_t handleIndex_;
    uint32_t handleGeneration_;
};

}  // namespace isles
