#include "engine/scheduler.h"

#include "call_out.h"

#include <algorithm>
#include <string>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/time.h"

namespace engine {

namespace {
// Frame times are float steps that never sum exactly (five 0.02 s steps fall short of 0.1 s),
// so a wait counts as over when less than this is left.
constexpr double kTimeEpsilon = 1e-5;

std::string Describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& ex) {
        return ex.what();
    } catch (...) {
        return "unknown error";
    }
}
}  // namespace

// ---- Routine ----------------------------------------------------------------------------------

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle) handle.destroy();
        handle = o.handle;
        o.handle = {};
    }
    return *this;
}

Routine::~Routine() {
    // A routine that was never handed to a scheduler still owns its (suspended) frame.
    if (handle) handle.destroy();
}

// ---- Scheduler --------------------------------------------------------------------------------

struct Scheduler::Entry {
    enum class Type { Call, Repeat, Routine };
    uint32_t id = 0;
    Type type = Type::Call;
    TimeKind clock = TimeKind::Game;
    double remaining = 0;
    float interval = 0;
    std::function<void()> fn;
    Routine::Handle routine;
    Wait::Kind waitKind = Wait::Kind::NextFrame;
    std::function<bool()> until;
    ObjectId owner;
    bool ownerIsComponent = false;
    uint32_t armedPass = 0;  // the pass that armed the current wait; that pass skips it
    bool running = false;    // its callback or coroutine is on the stack right now
    bool cancelled = false;  // cancelled while running: dropped once it returns
    bool dead = false;
};

Scheduler::Scheduler(Runtime& runtime) : runtime(runtime) {}

Scheduler::~Scheduler() {
    // Destroying a frame runs its locals' destructors, which may call back in; start from an
    // empty list each round so nothing sees a half-destroyed entry.
    while (!entries.empty()) {
        auto doomed = std::move(entries);
        entries.clear();
        for (auto& e : doomed) {
            e->dead = true;
            if (e->routine) {
                auto h = e->routine;
                e->routine = {};
                h.destroy();
            }
        }
    }
}

CallHandle Scheduler::Add(std::unique_ptr<Entry> e) {
    e->id = nextId++;
    if (nextId == 0) nextId = 1;
    e->armedPass = ticking ? pass : 0;
    CallHandle handle{e->id};
    entries.push_back(std::move(e));
    return handle;
}

CallHandle Scheduler::Delay(float seconds, std::function<void()> fn, TimeKind kind, const Object* owner) {
    // An owner already destroyed has no id left: the call would otherwise read as unowned.
    if (!fn || (owner && !owner->Id())) return {};
    auto e = std::make_unique<Entry>();
    e->type = Entry::Type::Call;
    e->clock = kind;
    e->remaining = seconds;
    e->fn = std::move(fn);
    if (owner) e->owner = owner->Id();
    return Add(std::move(e));
}

CallHandle Scheduler::Repeat(float interval, std::function<void()> fn, TimeKind kind, const Object* owner) {
    if (!fn || (owner && !owner->Id())) return {};
    auto e = std::make_unique<Entry>();
    e->type = Entry::Type::Repeat;
    e->clock = kind;
    e->remaining = interval;
    e->interval = interval;
    e->fn = std::move(fn);
    if (owner) e->owner = owner->Id();
    return Add(std::move(e));
}

CallHandle Scheduler::Start(Routine routine, const Component* owner) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    if (owner && (!owner->Id() || !owner->GetGameObject().ActiveInHierarchy())) {
        // A routine on an inactive object would be stopped before it ever ran on.
        Log::Warning(std::string("[Scheduler] Routine not started: ") + owner->Name() +
                     " is inactive or destroyed");
        h.destroy();
        return {};
    }
    auto e = std::make_unique<Entry>();
    e->type = Entry::Type::Routine;
    e->routine = h;
    if (owner) {
        e->owner = owner->Id();
        e->ownerIsComponent = true;
    }
    Entry* raw = e.get();
    CallHandle handle = Add(std::move(e));
    Resume(*raw);  // may finish and drop it: raw is not touched again
    return handle;
}

Scheduler::Entry* Scheduler::FindEntry(uint32_t id) const {
    if (id == 0) return nullptr;
    for (auto& e : entries)
        if (e->id == id && !e->dead) return e.get();
    return nullptr;
}

bool Scheduler::OwnerAlive(const Entry& e) const {
    if (!e.owner) return true;
    Object* o = Object::Find(e.owner);
    if (!o) return false;
    if (e.ownerIsComponent) return static_cast<Component*>(o)->GetGameObject().ActiveInHierarchy();
    return true;
}

void Scheduler::Finish(Entry& e) {
    if (e.dead) return;
    e.dead = true;
    // Move everything out first: destroying a frame or a lambda may call back into the
    // scheduler, and after that `e` may already be gone.
    Routine::Handle h = e.routine;
    e.routine = {};
    auto fn = std::move(e.fn);
    auto until = std::move(e.until);
    e.fn = nullptr;
    e.until = nullptr;
    if (h) h.destroy();
    fn = nullptr;
    until = nullptr;
    if (!ticking) Sweep();
}

void Scheduler::Sweep() {
    std::erase_if(entries, [](const std::unique_ptr<Entry>& e) { return e->dead; });
}

void Scheduler::Resume(Entry& e) {
    e.running = true;
    e.routine.resume();
    e.running = false;
    auto& promise = e.routine.promise();
    if (promise.error) {
        detail::ReportCallOutFailure(OwnerClass(e), "Routine", Describe(promise.error).c_str());
        Finish(e);
        return;
    }
    if (e.routine.done() || e.cancelled) {
        Finish(e);
        return;
    }
    e.waitKind = promise.wait.kind;
    e.clock = promise.wait.clock;
    e.remaining = promise.wait.seconds;
    e.until = std::move(promise.wait.until);
    promise.wait.until = nullptr;
    e.armedPass = ticking ? pass : 0;
}

void Scheduler::Cancel(CallHandle handle) {
    Entry* e = FindEntry(handle.id);
    if (!e) return;
    if (e->running) {
        e->cancelled = true;  // its own code is on the stack: drop it once that returns
        return;
    }
    Finish(*e);
}

bool Scheduler::Running(CallHandle handle) const {
    Entry* e = FindEntry(handle.id);
    return e && !e->cancelled && OwnerAlive(*e);
}

void Scheduler::CancelOwnedBy(const Object* owner) {
    if (!owner || !owner->Id()) return;
    ObjectId id = owner->Id();
    std::vector<uint32_t> ids;
    for (auto& e : entries)
        if (!e->dead && e->owner == id) ids.push_back(e->id);
    for (uint32_t i : ids) Cancel(CallHandle{i});
}

size_t Scheduler::Count() const {
    return std::count_if(entries.begin(), entries.end(),
                         [](const std::unique_ptr<Entry>& e) { return !e->dead && !e->cancelled; });
}

const char* Scheduler::OwnerClass(const Entry& e) const {
    if (auto* c = dynamic_cast<Component*>(Object::Find(e.owner))) return c->TypeName();
    return "Scheduler";
}

template <class F>
bool Scheduler::Guarded(Entry& e, const char* what, F&& f) {
    e.running = true;
    const bool ok = CallOut(OwnerClass(e), what, std::forward<F>(f));
    e.running = false;
    return ok;
}

template <class Accept, class Visit>
void Scheduler::RunPass(Accept&& accept, Visit&& visit) {
    bool outer = !ticking;
    ticking = true;
    if (++pass == 0) pass = 1;
    const uint32_t current = pass;
    // Entries added by callbacks land past `n` and wait for the next pass.
    const size_t n = entries.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = *entries[i];
        if (e.dead || e.armedPass == current || !accept(e)) continue;
        if (!OwnerAlive(e)) {
            Finish(e);
            continue;
        }
        visit(e);
    }
    if (outer) {
        ticking = false;
        Sweep();
    }
}

void Scheduler::Tick(const Time& time) {
    RunPass([](const Entry&) { return true; },
            [&](Entry& e) {
                const float dt = e.clock == TimeKind::Real ? time.unscaledDeltaTime : time.deltaTime;
                switch (e.type) {
                    case Entry::Type::Call:
                    case Entry::Type::Repeat: {
                        e.remaining -= dt;
                        if (e.remaining > kTimeEpsilon) break;
                        const bool ok = Guarded(e, "DelayedCall", [&] { e.fn(); });
                        if (e.type == Entry::Type::Call || e.cancelled || !ok)
                            Finish(e);
                        else
                            e.remaining += e.interval;
                        break;
                    }
                    case Entry::Type::Routine:
                        switch (e.waitKind) {
                            case Wait::Kind::NextFrame:
                                Resume(e);
                                break;
                            case Wait::Kind::Seconds:
                                e.remaining -= dt;
                                if (e.remaining <= kTimeEpsilon) Resume(e);
                                break;
                            case Wait::Kind::FixedStep:
                                break;
                            case Wait::Kind::Until: {
                                bool ready = true;
                                const bool ok =
                                    Guarded(e, "RoutineCondition", [&] { ready = !e.until || e.until(); });
                                if (!ok || e.cancelled)
                                    Finish(e);
                                else if (ready)
                                    Resume(e);
                                break;
                            }
                        }
                        break;
                }
            });
}

void Scheduler::FixedTick(const Time&) {
    RunPass(
        [](const Entry& e) { return e.type == Entry::Type::Routine && e.waitKind == Wait::Kind::FixedStep; },
        [&](Entry& e) { Resume(e); });
}

}  // namespace engine
