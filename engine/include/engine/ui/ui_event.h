#pragma once
// A list of listeners a control calls (a click, a new value). Listeners added while it is being
// invoked are called from the next time on; one removed meanwhile is not called again.
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace engine::ui {

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    // A handle for RemoveListener.
    int AddListener(Listener fn) {
        listeners.push_back({++lastHandle, std::move(fn)});
        return lastHandle;
    }
    void RemoveListener(int handle) {
        std::erase_if(listeners, [handle](const Entry& e) { return e.handle == handle; });
    }
    void RemoveAllListeners() { listeners.clear(); }
    size_t ListenerCount() const { return listeners.size(); }

    void Invoke(Args... args) {
        InvokeGuarded([](const Listener& fn, Args... a) { fn(a...); }, args...);
    }
    // The same, each call made through guard(listener, args...), so the engine can keep one
    // throwing listener from stopping the others.
    template <class Guard>
    void InvokeGuarded(Guard&& guard, Args... args) {
        const std::vector<Entry> snapshot = listeners;
        for (const Entry& e : snapshot) {
            const bool still = std::any_of(listeners.begin(), listeners.end(),
                                           [&](const Entry& l) { return l.handle == e.handle; });
            if (still && e.fn) guard(e.fn, args...);
        }
    }

private:
    struct Entry {
        int handle;
        Listener fn;
    };
    std::vector<Entry> listeners;
    int lastHandle = 0;
};

}  // namespace engine::ui
