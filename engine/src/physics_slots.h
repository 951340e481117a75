#pragma once
// Where the world keeps its bodies, colliders and joints. Everything else names them by handle, so
// a state that has gone reads as none instead of dangling, and its slot can be given out again.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/collider2d.h"

namespace engine::physics_detail {

template <class T>
class SlotArray {
public:
    SlotArray() { used = 1; }  // slot 0 stays empty, so a default handle names nothing
    SlotArray(const SlotArray&) = delete;
    SlotArray& operator=(const SlotArray&) = delete;

    // A fresh state in its defaults. States never move: a reference stays good until Drop.
    Handle<T> Make() {
        uint32_t index;
        if (!free.empty()) {
            index = free.back();
            free.pop_back();
        } else {
            index = used++;
            if (index / kChunk >= chunks.size()) chunks.push_back(std::make_unique<Chunk>());
        }
        Entry& e = At(index);
        e.live = true;
        ++live;
        return {index, e.generation};
    }

    T* Get(Handle<T> h) {
        if (h.index == 0 || h.index >= used) return nullptr;
        Entry& e = At(h.index);
        return e.live && e.generation == h.generation ? &e.value : nullptr;
    }
    const T* Get(Handle<T> h) const { return const_cast<SlotArray*>(this)->Get(h); }

    // Back to its defaults; every handle to it reads as none from now on.
    void Drop(Handle<T> h) {
        if (!Get(h)) return;
        Entry& e = At(h.index);
        e.value = T{};
        e.live = false;
        // Generation 0 is never handed out, so a zeroed handle cannot match a reused slot.
        if (++e.generation == 0) e.generation = 1;
        free.push_back(h.index);
        --live;
    }

    size_t Count() const { return live; }

    // Every live state in slot order, with its handle.
    template <class F>
    void ForEach(F&& f) {
        for (uint32_t i = 1; i < used; ++i) {
            Entry& e = At(i);
            if (e.live) f(Handle<T>{i, e.generation}, e.value);
        }
    }

private:
    static constexpr uint32_t kChunk = 64;
    struct Entry {
        T value{};
        uint32_t generation = 1;
        bool live = false;
    };
    using Chunk = std::array<Entry, kChunk>;
    Entry& At(uint32_t i) { return (*chunks[i / kChunk])[i % kChunk]; }

    std::vector<std::unique_ptr<Chunk>> chunks;  // chunks, not one vector: growing moves nothing
    std::vector<uint32_t> free;
    uint32_t used = 0;
    size_t live = 0;
};

// Box2D keeps one pointer-sized word of ours on each body, fixture and joint: the handle goes there.
static_assert(sizeof(uintptr_t) >= 8, "a handle is packed into Box2D's user data word");
template <class T>
uintptr_t Pack(Handle<T> h) {
    return (uintptr_t(h.generation) << 32) | h.index;
}
template <class T>
Handle<T> Unpack(uintptr_t word) {
    return {uint32_t(word & 0xFFFFFFFFu), uint32_t(word >> 32)};
}

}  // namespace engine::physics_detail
