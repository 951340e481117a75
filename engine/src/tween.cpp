/*
 * Plays values from a start to an end over time, alone or on the timeline of a sequence. Tweens
 * owns the nodes in ascending id order; a Tween is a light handle that looks its node up by id, so
 * it does nothing once the node is dead. Tick moves top-level nodes through Goto, which captures
 * start values with Begin, writes with Apply and ends with Complete, while a sequence drives its
 * children through RunTimeline. Callbacks may make or kill tweens midway, so Bury just marks
 * nodes, and the outermost Tick frees them at its end.
 */
#include "engine/tween.h"

#include "call_out.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/transform.h"

namespace engine {

namespace {
// Float frame steps never add up exactly to a duration; a tween this close to its end is done.
constexpr double kTimeEpsilon = 1e-5;
// A sequence with a zero-length body would otherwise wrap for ever inside one step.
constexpr int kMaxWrapsPerStep = 1000;

// Four parabolas that meet at 1, since 7.5625 is 2.75 squared: the first reaches 1 at t = 1/2.75,
// and the later ones dip to 0.75, 0.9375 and 0.984375 before the curve ends at 1.
float OutBounce(float t) {
    constexpr float n1 = 7.5625f, d1 = 2.75f;
    if (t < 1 / d1) return n1 * t * t;
    if (t < 2 / d1) {
        t -= 1.5f / d1;
        return n1 * t * t + 0.75f;
    }
    if (t < 2.5f / d1) {
        t -= 2.25f / d1;
        return n1 * t * t + 0.9375f;
    }
    t -= 2.625f / d1;
    return n1 * t * t + 0.984375f;
}

// Keeps each Euler step within half a turn, so a rotation takes the short way round.
float ShortestTo(float from, float to) {
    // From 350 to 10 the difference is -340, which becomes 20, so the result is 370 and not 10.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180)
        d -= 360;
    else if (d < -180)
        d += 360;
    return from + d;
}
}  // namespace

float Evaluate(Ease ease, float t) {
    // Time is clamped but the result is not: the back eases leave the range 0 to 1, and Apply then
    // carries the value beyond its ends.
    t = Clamp01(t);
    constexpr float c1 = 1.70158f;  // the usual back overshoot (about 10 %)
    constexpr float c3 = c1 + 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - (2 - 2 * t) * (2 - 2 * t) / 2;
        case Ease::InBack:
            return c3 * t * t * t - c1 * t * t;
        case Ease::OutBack: {
            float u = t - 1;
            // u runs from -1 to 0: at -1 the terms give 1 - c3 + c1 = 0, at 0 they leave 1.
            return 1 + c3 * u * u * u + c1 * u * u;
        }
        case Ease::OutBounce:
            return OutBounce(t);
    }
    return t;
}

// ---- nodes ------------------------------------------------------------------------------------

struct Tweens::Node {
    // The order matters: IsTransform takes everything up to RotateLocal as a transform tween.
    enum class Kind : uint8_t { Move, MoveLocal, Scale, Rotate, RotateLocal, Float, Color, Call, Sequence };
    uint32_t id = 0;
    Kind kind = Kind::Call;
    Ease ease = Ease::Default;
    TimeKind clock = TimeKind::Game;
    bool relative = false;
    bool speedBased = false;
    bool started = false;    // start values captured
    bool completed = false;  // reached its end (in a sequence: in the current pass of it)
    bool dead = false;
    // Driven by its sequence; Tick, Count and the kills by target pass over it.
    bool inSequence = false;
    uint32_t bornTick = 0;  // the tick that created it; that tick leaves it alone
    int loops = 1;          // -1: for ever
    int loopIndex = 0;      // sequences: loops already played
    float duration = 0;     // speed-based: units per second until it starts
    float delay = 0;
    double position = 0;  // seconds played, its delay included
    ObjectId subject;     // the object a transform tween moves
    // What Kill matches; when this object is gone the tween ends without its OnComplete.
    ObjectId target;
    // value is what the caller asked for; Begin turns it into to, using the start values it reads
    // into from.
    float from[4]{}, to[4]{}, value[4]{};
    std::function<float()> getFloat;
    std::function<void(float)> setFloat;
    std::function<Color()> getColor;
    std::function<void(Color)> setColor;
    std::function<void()> onUpdate, onComplete;

    struct Item {
        double at = 0;
        uint32_t child = 0;          // a tween, or
        std::function<void()> call;  // a callback
        bool fired = false;
    };
    std::vector<Item> items;  // sorted by `at`, insertion order among equals
    double body = 0;          // a sequence's length (one loop)
    double lastInsert = 0;    // where Join puts the next tween

    bool IsTransform() const { return kind <= Kind::RotateLocal; }
    int Components() const { return kind == Kind::Float ? 1 : kind == Kind::Color ? 4 : 3; }
    double Length() const { return kind == Kind::Sequence ? body : duration; }
    // Delay plus every loop; infinite loops never end.
    double Span() const { return delay + Length() * std::max(loops, 1); }
};

namespace {
GameObject* Alive(ObjectId id) {
    return static_cast<GameObject*>(Object::Find(id));
}

void Store(float out[4], Vec3 v) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}
Vec3 ToVec3(const float v[4]) {
    return {v[0], v[1], v[2]};
}
}  // namespace

Tweens::Tweens(Runtime& runtime) : runtime(runtime) {}

Tweens::~Tweens() {
    // Lambdas captured by callbacks may call back in while they are destroyed.
    auto doomed = std::move(nodes);
    nodes.clear();
    doomed.clear();
}

Tweens::Node* Tweens::Get(uint32_t id) const {
    // Works because Make appends rising ids and Tick keeps the order when it removes nodes. A dead
    // node counts as not found even while it is still in the list.
    auto it = std::lower_bound(nodes.begin(), nodes.end(), id,
                               [](const std::unique_ptr<Node>& n, uint32_t key) { return n->id < key; });
    if (it == nodes.end() || (*it)->id != id || (*it)->dead) return nullptr;
    return it->get();
}

Tweens::Node& Tweens::Make() {
    auto n = std::make_unique<Node>();
    n->id = nextId++;
    // Tick skips serial 0, so a tween made outside a tick matches no tick and is played by the
    // next one.
    n->bornTick = ticking ? tickSerial : 0;
    // The node lives on the heap, so the returned reference stays valid when the list grows.
    nodes.push_back(std::move(n));
    return *nodes.back();
}

Tween Tweens::Handle(const Node& n) {
    return Tween(this, n.id);
}

// ---- reading and writing the tweened values ---------------------------------------------------

bool Tweens::Begin(Node& n) {
    n.started = true;
    if (n.kind == Node::Kind::Call || n.kind == Node::Kind::Sequence) return true;
    if (n.IsTransform()) {
        GameObject* go = Alive(n.subject);
        if (!go) return false;
        Transform& t = go->GetTransform();
        switch (n.kind) {
            case Node::Kind::Move:
                Store(n.from, t.Position());
                break;
            case Node::Kind::MoveLocal:
                Store(n.from, t.LocalPosition());
                break;
            case Node::Kind::Scale:
                Store(n.from, t.LocalScale());
                break;
            case Node::Kind::Rotate:
                Store(n.from, t.EulerAngles());
                break;
            case Node::Kind::RotateLocal:
                Store(n.from, t.LocalEulerAngles());
                break;
            default:
                break;
        }
    } else if (n.kind == Node::Kind::Float) {
        n.from[0] = n.getFloat ? n.getFloat() : 0.0f;
    } else {
        Color c = n.getColor ? n.getColor() : Color::White();
        n.from[0] = c.r;
        n.from[1] = c.g;
        n.from[2] = c.b;
        n.from[3] = c.a;
    }
    const int count = n.Components();
    const bool rotation = n.kind == Node::Kind::Rotate || n.kind == Node::Kind::RotateLocal;
    for (int i = 0; i < count; ++i) {
        // A relative rotation keeps its full size, so 720 turns twice; an absolute one goes
        // through ShortestTo.
        if (n.relative)
            n.to[i] = n.from[i] + n.value[i];
        else
            n.to[i] = rotation ? ShortestTo(n.from[i], n.value[i]) : n.value[i];
    }
    // Until here duration holds a speed: 10 units at 5 per second become 2 seconds, and a speed of
    // 0 or less gives a length of 0. The flag is cleared so that a second Begin does not divide
    // again.
    if (n.speedBased) {
        float sq = 0;
        for (int i = 0; i < count; ++i) sq += (n.to[i] - n.from[i]) * (n.to[i] - n.from[i]);
        const float speed = n.duration;
        n.duration = speed > 0 ? std::sqrt(sq) / speed : 0;
        n.speedBased = false;
    }
    return true;
}

// Returns false when the object to move is gone, which makes the callers bury the tween; a missing
// setter is not a failure.
bool Tweens::Apply(Node& n, float e) {
    float v[4];
    const int count = n.Components();
    for (int i = 0; i < count; ++i) v[i] = n.from[i] + (n.to[i] - n.from[i]) * e;
    switch (n.kind) {
        case Node::Kind::Float:
            if (n.setFloat) n.setFloat(v[0]);
            return true;
        case Node::Kind::Color:
            if (n.setColor) n.setColor(Color{v[0], v[1], v[2], v[3]});
            return true;
        case Node::Kind::Call:
        case Node::Kind::Sequence:
            return true;
        default:
            break;
    }
    // Checked by id every step: the object may have been destroyed since the last one.
    GameObject* go = Alive(n.subject);
    if (!go) return false;
    Transform& t = go->GetTransform();
    switch (n.kind) {
        case Node::Kind::Move:
            t.SetPosition(ToVec3(v));
            break;
        case Node::Kind::MoveLocal:
            t.SetLocalPosition(ToVec3(v));
            break;
        case Node::Kind::Scale:
            t.SetLocalScale(ToVec3(v));
            break;
        case Node::Kind::Rotate:
            t.SetEulerAngles(ToVec3(v));
            break;
        case Node::Kind::RotateLocal:
            t.SetLocalEulerAngles(ToVec3(v));
            break;
        default:
            break;
    }
    return true;
}

// ---- playing ----------------------------------------------------------------------------------

void Tweens::Goto(Node& n, double pos) {
    if (n.kind == Node::Kind::Sequence) {
        GotoSequence(n, pos);
        return;
    }
    // Stored even during the delay, because Tick adds the next step to it.
    n.position = pos;
    if (n.completed || pos < n.delay - kTimeEpsilon) return;
    if (n.target && !(n.target == n.subject) && !Object::Find(n.target)) {
        Bury(n);
        return;
    }
    // Start values are read once the delay has passed, not when the tween is made, so it starts
    // from where the object is by then.
    if (!n.started && !Begin(n)) {
        Bury(n);
        return;
    }
    const double t = std::max(0.0, pos - n.delay);
    const double length = n.duration;
    const bool forever = n.loops < 0;
    bool end = false;
    float eased = 1;
    if (length <= 0) {
        // With no length a finite tween ends in this step, while an endless one writes its end
        // value each step.
        end = !forever;
    } else if (!forever && t >= length * std::max(n.loops, 1) - kTimeEpsilon) {
        // Three loops of 1 second end at 2.99999; without the tolerance a sum just short of 3
        // would need one more frame.
        end = true;
    } else {
        // Each loop starts over from the beginning: 2.25 seconds into loops of 1 second gives
        // 0.25.
        eased = Evaluate(n.ease, static_cast<float>(std::fmod(t, length) / length));
    }
    if (!Apply(n, end ? 1.0f : eased)) {
        Bury(n);
        return;
    }
    if (n.onUpdate) {
        CallOut("Tween", "OnUpdate", n.onUpdate);
        // The callback may have killed this tween; its node can still be read, as a tick frees
        // nodes at its outermost end.
        if (n.dead) return;
    }
    if (end) Complete(n);
}

void Tweens::GotoSequence(Node& s, double pos) {
    s.position = pos;
    if (s.completed || pos < s.delay - kTimeEpsilon) return;
    if (s.target && !Object::Find(s.target)) {
        Bury(s);
        return;
    }
    s.started = true;
    const double t = std::max(0.0, pos - s.delay);
    const bool forever = s.loops < 0;
    const int loops = std::max(s.loops, 1);
    for (int wraps = 0;; ++wraps) {
        // Loops are played through one by one, so a long step skips no callback. With a body of 2
        // seconds and loops to spare, a jump from 0 to 5 plays two full passes and then stops at 1
        // in the third.
        const double local = t - s.loopIndex * s.body;
        if (local < s.body - kTimeEpsilon && wraps < kMaxWrapsPerStep) {
            RunTimeline(s, local);
            break;
        }
        RunTimeline(s, s.body);
        if (s.dead) return;
        ++s.loopIndex;
        // The last pass is not reset, so its tweens stay at their end values.
        if (!forever && s.loopIndex >= loops) {
            if (s.onUpdate) {
                CallOut("Tween", "OnUpdate", s.onUpdate);
                if (s.dead) return;
            }
            Complete(s);
            return;
        }
        if (wraps >= kMaxWrapsPerStep) break;
        // Restart: every tween in it plays again from the values it captured the first time.
        for (auto& item : s.items) {
            item.fired = false;
            if (Node* c = Get(item.child)) ResetForReplay(*c);
        }
    }
    if (s.dead) return;
    if (s.onUpdate) CallOut("Tween", "OnUpdate", s.onUpdate);
}

void Tweens::RunTimeline(Node& s, double local) {
    // Index loop: a callback may add tweens elsewhere, but a started sequence takes no new items.
    for (size_t i = 0; i < s.items.size(); ++i) {
        auto& item = s.items[i];
        if (item.at > local + kTimeEpsilon) break;  // sorted: nothing later has begun either
        if (item.call) {
            if (item.fired) continue;
            // Marked before the call, so a callback that gets back in here does not run itself
            // again.
            item.fired = true;
            CallOut("Tween", "Callback", item.call);
        } else if (Node* c = Get(item.child)) {
            // A child takes its time from the sequence, not from its own clock. The cap makes a
            // tween of 1 second placed at 2 end at exactly 1 even when local is already 5.
            if (!c->completed) Goto(*c, std::min(local - item.at, c->Span()));
        }
        if (s.dead) return;
    }
}

void Tweens::ResetForReplay(Node& n) {
    n.completed = false;
    n.position = 0;
    n.loopIndex = 0;
    if (n.kind != Node::Kind::Sequence) return;
    for (auto& item : n.items) {
        item.fired = false;
        if (Node* c = Get(item.child)) ResetForReplay(*c);
    }
}

void Tweens::Complete(Node& n) {
    n.completed = true;
    // Top-level tweens end here; ones inside a sequence live as long as the sequence.
    if (!n.inSequence) Bury(n);
    // By now a top-level tween is dead, so its handle is already inactive inside the callback.
    if (n.onComplete) CallOut("Tween", "OnComplete", n.onComplete);
}

// Marks the node and, for a sequence, the tweens inside it, but frees nothing: callers up the
// stack may still hold references.
void Tweens::Bury(Node& n) {
    if (n.dead) return;
    n.dead = true;
    if (n.kind != Node::Kind::Sequence) return;
    for (auto& item : n.items)
        if (Node* c = Get(item.child)) Bury(*c);
}

void Tweens::KillNode(Node& n, bool complete) {
    if (n.dead) return;
    if (!complete) {
        Bury(n);
        return;
    }
    if (n.kind == Node::Kind::Sequence) {
        // Set first so that the callbacks run below cannot add items. Completing a sequence
        // finishes its current pass without waiting for a delay, and loops still to come are
        // skipped.
        n.started = true;
        RunTimeline(n, n.body);
        if (n.dead) return;
    } else if (!n.completed) {
        // A tween that is still waiting has no end values yet, so Begin works them out before the
        // jump to the end.
        if (!n.started && !Begin(n)) {
            Bury(n);
            return;
        }
        if (!Apply(n, 1.0f)) {
            Bury(n);
            return;
        }
    }
    // Completing a tween inside a sequence ends it without ending the sequence.
    const bool inSequence = n.inSequence;
    // The flag is lifted so that Complete buries the node. RunTimeline then passes over it, and
    // the length of the sequence stays as it was.
    n.inSequence = false;
    Complete(n);
    n.inSequence = inSequence;
}

void Tweens::Tick(const Time& time) {
    // A callback may call Tick again; only the outermost call removes nodes, so the indexes and
    // references of the loops around it hold.
    const bool outer = !ticking;
    ticking = true;
    if (++tickSerial == 0) tickSerial = 1;
    const uint32_t serial = tickSerial;
    // Tweens created by callbacks land past `count` and start on the next tick.
    const size_t count = nodes.size();
    for (size_t i = 0; i < count; ++i) {
        Node& n = *nodes[i];
        if (n.dead || n.inSequence || n.bornTick == serial) continue;
        const float dt = n.clock == TimeKind::Real ? time.unscaledDeltaTime : time.deltaTime;
        Goto(n, n.position + dt);
    }
    if (!outer) return;
    // Lowered before anything is destroyed, so tweens made by dying lambdas count as made outside
    // a tick.
    ticking = false;
    if (std::none_of(nodes.begin(), nodes.end(), [](const std::unique_ptr<Node>& n) { return n->dead; }))
        return;
    std::vector<std::unique_ptr<Node>> doomed;
    size_t kept = 0;
    // Kept nodes slide down in order, as the binary search in Get needs, and dead ones move out
    // whole, so no lambda is destroyed while the list has holes.
    for (auto& n : nodes) {
        if (n->dead)
            doomed.push_back(std::move(n));
        else
            nodes[kept++] = std::move(n);
    }
    nodes.resize(kept);
    doomed.clear();  // after the list is whole again: destroyed lambdas may create tweens
}

// ---- making tweens ----------------------------------------------------------------------------

#define ENGINE_TRANSFORM_TWEEN(Method, KindName)                        \
    Tween Tweens::Method(GameObject& target, Vec3 to, float duration) { \
        Node& n = Make();                                               \
        n.kind = Node::Kind::KindName;                                  \
        n.subject = target.Id();                                        \
        n.target = target.Id();                                         \
        Store(n.value, to);                                             \
        n.duration = duration;                                          \
        return Handle(n);                                               \
    }
// Each of these stores the object as both subject and target; SetTarget can change the target
// later, but the object being moved stays the same.
ENGINE_TRANSFORM_TWEEN(Move, Move)
ENGINE_TRANSFORM_TWEEN(MoveLocal, MoveLocal)
ENGINE_TRANSFORM_TWEEN(Scale, Scale)
ENGINE_TRANSFORM_TWEEN(Rotate, Rotate)
ENGINE_TRANSFORM_TWEEN(RotateLocal, RotateLocal)
#undef ENGINE_TRANSFORM_TWEEN

Tween Tweens::Float(std::function<float()> get, std::function<void(float)> set, float to, float duration) {
    // Has no target until SetTarget gives it one, so a kill by target does not find it before
    // that. The getter is not called yet; Begin does that.
    Node& n = Make();
    n.kind = Node::Kind::Float;
    n.getFloat = std::move(get);
    n.setFloat = std::move(set);
    n.value[0] = to;
    n.duration = duration;
    return Handle(n);
}

Tween Tweens::ColorTo(std::function<Color()> get, std::function<void(Color)> set, Color to, float duration) {
    Node& n = Make();
    n.kind = Node::Kind::Color;
    n.getColor = std::move(get);
    n.setColor = std::move(set);
    n.value[0] = to.r;
    n.value[1] = to.g;
    n.value[2] = to.b;
    n.value[3] = to.a;
    n.duration = duration;
    return Handle(n);
}

Tween Tweens::Sequence() {
    Node& n = Make();
    n.kind = Node::Kind::Sequence;
    n.ease = Ease::Linear;
    return Handle(n);
}

Tween Tweens::DelayedCall(float seconds, std::function<void()> fn) {
    Node& n = Make();
    n.kind = Node::Kind::Call;
    n.ease = Ease::Linear;
    n.duration = seconds;
    // The wait is the duration and the function is the OnComplete, so setting OnComplete on the
    // handle replaces it, a plain kill drops it and a completing kill runs it at once.
    n.onComplete = std::move(fn);
    return Handle(n);
}

int Tweens::Kill(const Object* target, bool complete) {
    // A destroyed target has no id left, and an empty id would match every untargeted tween.
    if (!target || !target->Id()) return 0;
    const ObjectId id = target->Id();
    int killed = 0;
    const size_t count = nodes.size();  // completing may create tweens; those are not ours to kill
    for (size_t i = 0; i < count; ++i) {
        Node& n = *nodes[i];
        // Tweens inside a sequence are left to that sequence, whose own target decides.
        if (n.dead || n.inSequence || !(n.target == id)) continue;
        KillNode(n, complete);
        ++killed;
    }
    return killed;
}

void Tweens::KillAll(bool complete) {
    const size_t count = nodes.size();
    for (size_t i = 0; i < count; ++i) {
        Node& n = *nodes[i];
        if (!n.dead && !n.inSequence) KillNode(n, complete);
    }
}

size_t Tweens::Count() const {
    return std::count_if(nodes.begin(), nodes.end(),
                         [](const std::unique_ptr<Node>& n) { return !n->dead && !n->inSequence; });
}

// ---- sequences --------------------------------------------------------------------------------

void Tweens::Place(Node& seq, Placement how, double at, Tween t) {
    if (seq.kind != Node::Kind::Sequence) {
        Log::Warning("[Tween] Only a sequence takes other tweens");
        return;
    }
    if (seq.started) {
        Log::Warning("[Tween] A sequence that has started takes no more tweens");
        return;
    }
    Node* child = t.owner == this ? Get(t.id) : nullptr;
    if (!child || child == &seq || child->inSequence || child->started) {
        Log::Warning("[Tween] Tween not added to the sequence: finished, started or already in one");
        return;
    }
    child->inSequence = true;
    if (child->loops < 0) child->loops = 1;  // an endless tween would never let the sequence go on
    if (child->speedBased && child->kind != Node::Kind::Sequence) {
        // Its slot in the timeline must be known now: measure the distance from where things are.
        Begin(*child);
        // Lets the real start values be read when its turn comes, while the duration measured here
        // stays, since Begin has cleared speedBased.
        child->started = false;
    }
    // With a tween of 2 seconds appended, then one of 3 joined and one of 1 appended, the starts
    // are 0, 0 and 3 and the body grows to 2, 3 and 4.
    if (how == Placement::Append)
        at = seq.body;
    else if (how == Placement::Join)
        at = seq.lastInsert;
    seq.lastInsert = at;
    seq.body = std::max(seq.body, at + child->Span());
    Node::Item item;
    item.at = at;
    item.child = child->id;
    auto pos = std::upper_bound(seq.items.begin(), seq.items.end(), at,
                                [](double a, const Node::Item& i) { return a < i.at; });
    seq.items.insert(pos, std::move(item));
}

// ---- the handle -------------------------------------------------------------------------------

#define ENGINE_TWEEN_NODE(n) Tweens::Node* n = owner ? owner->Get(id) : nullptr

Tween& Tween::SetEase(Ease ease) {
    ENGINE_TWEEN_NODE(n);
    if (n && n->kind != Tweens::Node::Kind::Sequence) n->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    ENGINE_TWEEN_NODE(n);
    // Refused once placed, as the sequence has already reserved a slot from the span;
    // SetSpeedBased and SetLoops keep the same rule.
    if (n && !n->started && !n->inSequence) n->delay = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    ENGINE_TWEEN_NODE(n);
    if (n && !n->started) n->relative = relative;
    return *this;
}

Tween& Tween::SetSpeedBased(bool speedBased) {
    ENGINE_TWEEN_NODE(n);
    if (n && !n->started && !n->inSequence && n->kind != Tweens::Node::Kind::Sequence)
        n->speedBased = speedBased;
    return *this;
}

Tween& Tween::SetUpdate(TimeKind kind) {
    ENGINE_TWEEN_NODE(n);
    if (n) n->clock = kind;
    return *this;
}

Tween& Tween::SetLoops(int loops) {
    ENGINE_TWEEN_NODE(n);
    // 0 counts as 1, and a negative number as endless.
    if (n && !n->inSequence) n->loops = loops < 0 ? -1 : std::max(loops, 1);
    return *this;
}

Tween& Tween::SetTarget(const Object* target) {
    ENGINE_TWEEN_NODE(n);
    if (!n) return *this;
    if (target && !target->Id())
        owner->Bury(*n);  // already destroyed
    else
        n->target = target ? target->Id() : ObjectId{};
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
    ENGINE_TWEEN_NODE(n);
    if (n) n->onUpdate = std::move(fn);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    ENGINE_TWEEN_NODE(n);
    if (n) n->onComplete = std::move(fn);
    return *this;
}

void Tween::Kill(bool complete) {
    ENGINE_TWEEN_NODE(n);
    if (n) owner->KillNode(*n, complete);
}

bool Tween::Active() const {
    ENGINE_TWEEN_NODE(n);
    return n != nullptr;
}

float Tween::Elapsed() const {
    ENGINE_TWEEN_NODE(n);
    if (!n) return 0;
    // The delay is not counted but finished loops are: position 3.5 with a delay of 1 gives 2.5.
    const double played = n->position - n->delay;
    return played > 0 ? static_cast<float>(played) : 0.0f;
}

Tween& Tween::Append(Tween t) {
    ENGINE_TWEEN_NODE(n);
    if (n) owner->Place(*n, Tweens::Placement::Append, 0, t);
    return *this;
}

Tween& Tween::Join(Tween t) {
    ENGINE_TWEEN_NODE(n);
    if (n) owner->Place(*n, Tweens::Placement::Join, 0, t);
    return *this;
}

Tween& Tween::Insert(float at, Tween t) {
    ENGINE_TWEEN_NODE(n);
    if (n) owner->Place(*n, Tweens::Placement::Insert, std::max(0.0f, at), t);
    return *this;
}

Tween& Tween::AppendInterval(float seconds) {
    ENGINE_TWEEN_NODE(n);
    if (!n || n->kind != Tweens::Node::Kind::Sequence || n->started) return *this;
    // A Join then starts together with the pause: after 2 seconds of tweens and a pause of 1, a
    // joined tween begins at 2 and an appended one at 3.
    n->lastInsert = n->body;
    n->body += std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::AppendCallback(std::function<void()> fn) {
    ENGINE_TWEEN_NODE(n);
    if (!n || !fn || n->kind != Tweens::Node::Kind::Sequence || n->started) return *this;
    Tweens::Node::Item item;
    // A callback takes no time and leaves lastInsert alone, so a Join after it still starts with
    // the last tween. At equal times it runs after what was added before it.
    item.at = n->body;
    item.call = std::move(fn);
    auto pos = std::upper_bound(n->items.begin(), n->items.end(), item.at,
                                [](double a, const Tweens::Node::Item& i) { return a < i.at; });
    n->items.insert(pos, std::move(item));
    return *this;
}

#undef ENGINE_TWEEN_NODE

}  // namespace engine
