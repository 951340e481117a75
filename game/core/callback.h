#pragma once
// Calls a handler now or after a delay of real time (unaffected by the game speed), on the
// main thread. Null handlers are skipped; an exception from an immediate call reaches the caller.
#include <functional>
#include <utility>

class Callback {
public:
    static void Call(const std::function<void()>& handler) {
        if (handler) handler();
    }
    template <class T>
    static void Call(const std::function<void(T)>& handler, T value) {
        if (handler) handler(std::move(value));
    }

    // After delayTime seconds: the handler, then finish (when given).
    static void CallSchedule(std::function<void()> handler, float delayTime,
                             std::function<void()> finish = {});
    template <class T>
    static void CallSchedule(std::function<void(T)> handler, T value, float delayTime,
                             std::function<void()> finish = {}) {
        if (!handler) return;
        CallSchedule([handler = std::move(handler), value = std::move(value)] { handler(value); }, delayTime,
                     std::move(finish));
    }
};
