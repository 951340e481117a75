#pragma once
// State that belongs to one run rather than to the process: what a game would otherwise keep in
// statics (a manager's instance slot, the saved records held in memory, a screen's flags). Each
// run has its own, so two runs in one process share nothing and no test depends on another's
// leftovers.
//
// A slot is made on first use with T's default constructor and destroyed with the run, the one
// made last first (a later slot may still use an earlier one while it goes).
#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class RunState {
public:
    RunState() = default;
    ~RunState() { Clear(); }
    RunState(const RunState&) = delete;
    RunState& operator=(const RunState&) = delete;

    template <class T>
    T& Get() {
        const size_t index = IndexOf<T>();
        if (index < slots.size() && slots[index]) return *static_cast<T*>(slots[index]);
        auto made = std::make_unique<T>();
        T* raw = made.get();
        if (index >= slots.size()) slots.resize(index + 1, nullptr);
        slots[index] = raw;
        owned.push_back(Owned{index, made.release(), [](void* p) { delete static_cast<T*>(p); }});
        return *raw;
    }

    // The slot when it has been made, else nullptr; never makes one.
    template <class T>
    T* Find() const {
        const size_t index = IndexOf<T>();
        return index < slots.size() ? static_cast<T*>(slots[index]) : nullptr;
    }

    // Destroys every slot, newest first. A slot's destructor may still reach older slots (and
    // may even make a new one, which is destroyed in turn).
    void Clear() {
        while (!owned.empty()) {
            Owned last = owned.back();
            owned.pop_back();
            last.destroy(last.object);
            slots[last.index] = nullptr;
        }
    }

    size_t Count() const { return owned.size(); }

private:
    struct Owned {
        size_t index;
        void* object;
        void (*destroy)(void*);
    };

    // One index per type for the whole process: a lookup is a vector access, not a map search.
    static size_t NextIndex() {
        static std::atomic<size_t> next{0};
        return next++;
    }
    template <class T>
    static size_t IndexOf() {
        static const size_t index = NextIndex();
        return index;
    }

    std::vector<void*> slots;  // by type index; null where not made
    std::vector<Owned> owned;  // in the order they were made
};

}  // namespace engine
