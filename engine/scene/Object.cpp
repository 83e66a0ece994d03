/*
 * Gives each live Object a slot in one shared table: the constructor acquires the slot and reads
 * its generation, and the destructor releases it for reuse.
 */
#include "engine/scene/Object.h"

#include <vector>

namespace isles {
namespace {

struct Table {
    std::vector<HandleSlot> slots{HandleSlot{}};  // slot 0 is never used, so a zero handle is null
    std::vector<uint32_t> freeList;
    size_t live = 0;
};

Table& table() {
    static Table t;
    return t;
}

}  // namespace

uint32_t HandleTable::Acquire(Object* object) {
    auto& t = table();
    ++t.live;
    if (!t.freeList.empty()) {
        uint32_t index = t.freeList.back();
        t.freeList.pop_back();
        t.slots[index].object = object;
        t.slots[index].flags = 0;
        return index;
    }
    t.slots.push_back(HandleSlot{object, 1});
    // push_back may move the storage, so the pointer read by the inline checks is refreshed here;
    // reusing a slot above moves nothing.
    slots_ = t.slots.data();
    count_ = t.slots.size();
    return static_cast<uint32_t>(t.slots.size() - 1);
}

void HandleTable::Release(uint32_t index) {
    auto& t = table();
    auto& slot = t.slots[index];
    slot.object = nullptr;
    slot.flags = 0;
    // Handles still hold the old generation, say 1, so they stop matching once the slot moves to
    // 2.
    ++slot.generation;
    --t.live;
    t.freeList.push_back(index);
}

uint32_t HandleTable::Generation(uint32_t index) { return table().slots[index].generation; }

size_t HandleTable::LiveCount() { return table().live; }

Object::Object() : handleIndex_(HandleTable::Acquire(this)), handleGeneration_(HandleTable::Generation(handleIndex_)) {}

Object::~Object() { HandleTable::Release(handleIndex_); }

}  // namespace isles
