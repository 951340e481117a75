#pragma once
// Delayed calls and routines that wait and go on, in game time or real time, driven by the frame
// loop, cancellable by handle. A routine is a C++ coroutine:
//
//     engine::Routine ShowResult() {
//         co_await engine::WaitRealSeconds(0.75f);
//         ...
//     }
//     scheduler.Start(ShowResult(), this);   // stops by itself when `this` is destroyed
//
// GCC 12 destroys a temporary that owns something (a lambda capturing a shared_ptr, a string)
// twice when it is written inside a co_await expression. Give such a predicate a name first:
//     auto ready = [door] { return door->IsOpen(); };
//     co_await engine::WaitUntil(ready);
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "engine/object.h"

namespace engine {

class Runtime;
class Component;
struct Time;

enum class TimeKind { Game, Real };  // Game: scaled by the game speed; Real: not

struct CallHandle {
    uint32_t id = 0;
    constexpr explicit operator bool() const { return id != 0; }
    constexpr bool operator==(const CallHandle&) const = default;
};

// What a routine is waiting for.
struct Wait {
    enum class Kind { NextFrame, Seconds, FixedStep, Until };
    Kind kind = Kind::NextFrame;
    TimeKind clock = TimeKind::Game;
    float seconds = 0;
    std::function<bool()> until;
};

class Routine {
public:
    struct promise_type {
        Wait wait;
        std::exception_ptr error;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& o) noexcept : handle(o.handle) { o.handle = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();
    Handle Release() {
        Handle h = handle;
        handle = {};
        return h;
    }

private:
    explicit Routine(Handle h) : handle(h) {}
    Handle handle;
};

// Awaitables for routines.
struct WaitAwaiter {
    Wait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};
inline WaitAwaiter NextFrame() {
    return {Wait{Wait::Kind::NextFrame, TimeKind::Game, 0, {}}};
}
inline WaitAwaiter WaitSeconds(float s) {
    return {Wait{Wait::Kind::Seconds, TimeKind::Game, s, {}}};
}
inline WaitAwaiter WaitRealSeconds(float s) {
    return {Wait{Wait::Kind::Seconds, TimeKind::Real, s, {}}};
}
inline WaitAwaiter WaitFixedStep() {
    return {Wait{Wait::Kind::FixedStep, TimeKind::Game, 0, {}}};
}
inline WaitAwaiter WaitUntil(std::function<bool()> f) {
    return {Wait{Wait::Kind::Until, TimeKind::Game, 0, std::move(f)}};
}

class Scheduler {
public:
    explicit Scheduler(Runtime& runtime);
    ~Scheduler();

    // Calls fn once after `seconds`. With an owner the call is dropped if the owner is destroyed first.
    CallHandle Delay(float seconds, std::function<void()> fn, TimeKind kind = TimeKind::Game,
                     const Object* owner = nullptr);
    // Calls fn every `interval` seconds until cancelled (the first call one interval from now).
    CallHandle Repeat(float interval, std::function<void()> fn, TimeKind kind = TimeKind::Game,
                      const Object* owner = nullptr);
    // Runs the routine at once up to its first wait. With an owner component it stops when that
    // component is destroyed or its object is deactivated.
    CallHandle Start(Routine routine, const Component* owner = nullptr);
    void Cancel(CallHandle handle);
    bool Running(CallHandle handle) const;
    // Cancels everything owned by this object.
    void CancelOwnedBy(const Object* owner);
    size_t Count() const;

    // Called by the frame loop after the components' updates, and after each fixed step.
    void Tick(const Time& time);
    void FixedTick(const Time& time);

private:
    struct Entry;
    void Resume(Entry& e);
    Entry* FindEntry(uint32_t id) const;
    bool OwnerAlive(const Entry& e) const;
    void Finish(Entry& e);  // drops the entry (and its coroutine frame) now or at the end of the pass
    CallHandle Add(std::unique_ptr<Entry> e);
    void Sweep();
    // One pass over the entries there at its start; `accept` picks those it is for.
    template <class Accept, class Visit>
    void RunPass(Accept&& accept, Visit&& visit);
    // Runs entry code; false (logged as `what` failed) when it throws.
    template <class F>
    bool Guarded(Entry& e, const char* what, F&& f);
    const char* OwnerClass(const Entry& e) const;
    [[maybe_unused]] Runtime& runtime;
    std::vector<std::unique_ptr<Entry>> entries;
    uint32_t nextId = 1;
    bool ticking = false;
    uint32_t pass = 0;  // serial of the Tick/FixedTick pass in progress; what it arms waits for the next one
};

}  // namespace engine
