#pragma once
/// Base of everything a Ref can point at: a slot in a process-wide handle table whose
/// generation changes when the object dies, so stale handles test false.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace isles {

/// One entry of the handle table.
struct HandleSlot {
    class Object* object = nullptr;
    uint32_t generation = 1;
    /// Mirrors the object's activity (the bits below), so a loop over handles tests liveness and
    /// activity in one read of this table.
    uint32_t flags = 0;

    enum : uint32_t {
        /// A component: active and enabled; a game object: active in the hierarchy.
        Active = 1,
        /// A component: its game object is active in the hierarchy, whether or not the component
        /// is enabled; a game object: as Active.
        HostActive = 2,
        /// Added by HandleTable::State while the slot still holds the handle's object.
        Alive = 4,
    };
};

// AliveAndActive reads the generation and the flags after it as one little-endian word.
static_assert(offsetof(HandleSlot, flags) == offsetof(HandleSlot, generation) + sizeof(uint32_t));
static_assert(std::endian::native == std::endian::little);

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
    // The checks below take an index the table handed out, or 0, whose slot never matches a
    // handle's zero generation: a Ref holds nothing else, so they need no bounds test.
    /// Alive and Active.
    static bool AliveAndActive(uint32_t index, uint32_t generation) {
        uint64_t word;  // the generation and the flags after it, read and compared as one
        std::memcpy(&word, &slots_[index].generation, sizeof word);
        constexpr uint64_t kActive = uint64_t(HandleSlot::Active) << 32;
        return (word & (kActive | 0xffff'ffffu)) == (kActive | generation);
    }
    /// The slot's flags plus HandleSlot::Alive while it holds that generation; 0 once it died.
    static uint32_t State(uint32_t index, uint32_t generation) {
        const HandleSlot& slot = slots_[index];
        return slot.generation == generation ? slot.flags | HandleSlot::Alive : 0;
    }
    /// Records the object's activity (HandleSlot::Active, HandleSlot::HostActive) in its slot.
    static void SetFlags(uint32_t index, uint32_t flags) { slots_[index].flags = flags; }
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
