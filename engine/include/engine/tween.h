#pragma once
// Tweens: position, scale, rotation, colour and float values over time, with eases, delays,
// relative and speed-based values, sequences, update and completion callbacks.
//
// A tween on a transform belongs to that object: it dies with it, so a callback never sees a
// destroyed target.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/scheduler.h"

namespace engine {

class GameObject;
class Runtime;
struct Time;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InBack, OutBack, OutBounce, Default = OutQuad };

float Evaluate(Ease ease, float t);  // t in [0, 1]

class Tweens;

// A handle to one tween or sequence; every call on a finished or killed one does nothing.
class Tween {
public:
    Tween() = default;
    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    Tween& SetRelative(bool relative = true);      // the end value is an offset from the start value
    Tween& SetSpeedBased(bool speedBased = true);  // duration is units per second instead
    Tween& SetUpdate(TimeKind kind);               // TimeKind::Real ignores the game speed
    Tween& SetLoops(int loops);                    // -1 repeats for ever
    Tween& SetTarget(const Object* target);        // killed when the target is destroyed
    Tween& OnUpdate(std::function<void()> fn);
    Tween& OnComplete(std::function<void()> fn);
    void Kill(bool complete = false);
    bool Active() const;
    bool IsPlaying() const { return Active(); }
    float Elapsed() const;  // seconds played, delays excluded

    // Sequences.
    Tween& Append(Tween t);
    Tween& Join(Tween t);
    Tween& Insert(float at, Tween t);
    Tween& AppendInterval(float seconds);
    Tween& AppendCallback(std::function<void()> fn);

    uint32_t Id() const { return id; }
    explicit operator bool() const { return Active(); }

private:
    friend class Tweens;
    Tween(Tweens* owner, uint32_t id) : owner(owner), id(id) {}
    Tweens* owner = nullptr;
    uint32_t id = 0;
};

class Tweens {
public:
    explicit Tweens(Runtime& runtime);
    ~Tweens();

    Tween Move(GameObject& target, Vec3 to, float duration);
    Tween MoveLocal(GameObject& target, Vec3 to, float duration);
    Tween Scale(GameObject& target, Vec3 to, float duration);
    Tween Rotate(GameObject& target, Vec3 eulerTo, float duration);  // world Euler degrees
    Tween RotateLocal(GameObject& target, Vec3 eulerTo, float duration);
    Tween Float(std::function<float()> get, std::function<void(float)> set, float to, float duration);
    Tween ColorTo(std::function<Color()> get, std::function<void(Color)> set, Color to, float duration);
    Tween Sequence();
    Tween DelayedCall(float seconds, std::function<void()> fn);

    // Kills every tween on that target (what DOKill does).
    int Kill(const Object* target, bool complete = false);
    void KillAll(bool complete = false);
    size_t Count() const;

    void Tick(const Time& time);  // once per frame, after the components' updates

private:
    friend class Tween;
    struct Node;
    Node* Get(uint32_t id) const;  // nullptr once killed or finished
    Node& Make();
    Tween Handle(const Node& n);
    bool Begin(Node& n);  // captures the start values; false when the target has gone
    bool Apply(Node& n, float eased);
    void Goto(Node& n, double position);  // plays a tween to `position` seconds (its delay included)
    void GotoSequence(Node& s, double position);
    void RunTimeline(Node& s, double local);
    void ResetForReplay(Node& n);
    void Complete(Node& n);
    void KillNode(Node& n, bool complete);
    void Bury(Node& n);  // dead without callbacks, with everything in it
    enum class Placement { Append, Join, Insert };
    void Place(Node& seq, Placement how, double at, Tween t);
    std::vector<std::unique_ptr<Node>> nodes;  // sorted by id: ids only grow and removal keeps order
    [[maybe_unused]] Runtime& runtime;
    uint32_t nextId = 1;
    uint32_t tickSerial = 0;
    bool ticking = false;
};

}  // namespace engine
