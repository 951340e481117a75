#include "engine/object.h"

#include <vector>

namespace engine {

namespace {
// One table for the whole process: ids stay unique across runs, so a ref kept from an earlier
// run (a test's static) reads empty instead of naming a stranger.
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
struct Table {
    std::vector<Slot> slots{Slot{}};  // slot 0 is the empty id
    std::vector<uint32_t> free;
    size_t live = 0;
};
Table& table() {
    static Table t;
    return t;
}
}  // namespace

Object::Object() {
    Table& t = table();
    uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    t.slots[index].object = this;
    id = {index, t.slots[index].generation};
    ++t.live;
}

Object::~Object() {
    ReleaseId();
}

void Object::ReleaseId() {
    if (id.index == 0) return;
    Table& t = table();
    Slot& s = t.slots[id.index];
    s.object = nullptr;
    ++s.generation;
    t.free.push_back(id.index);
    --t.live;
    id = {};
}

Object* Object::Find(ObjectId id) {
    if (id.index == 0) return nullptr;
    const Table& t = table();
    if (id.index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

size_t Object::LiveCount() {
    return table().live;
}

}  // namespace engine
