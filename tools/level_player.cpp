/*
 * Checks and places a level, plays it with a tap script as the finger, and sums the run up in one
 * record. Load must come before SetScript, which looks its objects up in the placed level. In each
 * frame FeedScript turns due steps into queued pointer changes and pushes the ones now due into
 * the input before the runtime advances. Meanwhile the dispatcher's listeners add to the event
 * list and set the outcome, which is what stops Play early. Result joins these to a hash of the
 * final bodies and particles.
 */
#include "level_player.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/event_dispatcher.h"
#include "data/saver_data.h"
#include "engine/camera.h"
#include "engine/collider2d.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/json.h"
#include "engine/json_value.h"
#include "engine/particles.h"
#include "engine/platform.h"
#include "engine/rigidbody2d.h"
#include "engine/runtime.h"
#include "engine/templates.h"
#include "level/level_manager.h"
#include "level/resources_data.h"
#include "level_check.h"

namespace {

// The value is the index into the table, so a change to Condition's order must be matched here.
// Numbers outside 0 to 5 give "Unknown" instead of reading past the array.
const char* ConditionName(Condition c) {
    static constexpr const char* kNames[] = {"Princess", "Enemy", "Chest", "Coin", "Hero", "Other"};
    const int i = int(c);
    return i >= 0 && i < 6 ? kNames[i] : "Unknown";
}

// Game seconds as printed: whole microseconds, so float noise below that never shows.
double Seconds(double t) {
    return std::round(t * 1e6) / 1e6;
}

// The step is a float standing for a short decimal (0.02 s); the time played is the step count
// times that decimal, worked in whole numbers so that 3000 steps read 60 and not 59.999999.
double SteppedSeconds(long steps, float step) {
    // Without a precision, to_chars writes the shortest digits that read back as the same float,
    // so 0.02f gives "0.02". That becomes digits 2 and scale 100, and 3000 steps give 3000 * 2 /
    // 100 = 60, with a single division at the end.
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, step, std::chars_format::fixed);
    int64_t digits = 0, scale = 1;
    bool fraction = false;
    for (const char* c = text; c < written.ptr; ++c) {
        if (*c == '.') {
            fraction = true;
            continue;
        }
        digits = digits * 10 + (*c - '0');
        if (fraction) scale *= 10;
    }
    return double(int64_t(steps) * digits) / double(scale);
}

// The finite test follows the narrowing, since 1e39 is finite as a double but too large for a
// float. `out` may already be overwritten when this returns false.
bool ReadPoint(const engine::JsonValue& v, engine::Vec2& out) {
    if (!v.IsList() || v.Size() != 2 || !v[0].IsNumber() || !v[1].IsNumber()) return false;
    out = {float(v[0].Number()), float(v[1].Number())};
    return std::isfinite(out.x) && std::isfinite(out.y);
}

// A running hash in which the order of the bytes counts as well as their values. Floats go in as
// raw bits, so the smallest difference between two runs shows.
struct Fnv {
    uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    void Float(float f) {
        if (f == 0) f = 0;  // -0 and +0 are the same state
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        Bytes(&bits, sizeof bits);
    }
};

}  // namespace

// ---- the script -----------------------------------------------------------------------------

bool ParsePlayScript(std::string_view text, std::vector<PlayStep>& out, std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what;
        return false;
    };
    std::string parseError;
    std::optional<engine::JsonValue> doc = engine::JsonValue::Parse(text, &parseError);
    if (!doc) return fail("the script is " + parseError);
    if (!doc->IsList()) return fail("the script must be a list of steps, got " + doc->Describe());
    // Steps gather here and reach `out` only once all have passed, so a refused script leaves the
    // caller's list as it was.
    std::vector<PlayStep> steps;
    for (size_t i = 0; i < doc->Size(); ++i) {
        const engine::JsonValue& s = (*doc)[i];
        const std::string at = "step " + std::to_string(i + 1) + ": ";
        if (!s.IsObject()) return fail(at + "expected an object, got " + s.Describe());
        PlayStep step;
        const engine::JsonValue* when = s.Find("at");
        if (!when || !when->IsNumber() || !std::isfinite(when->Number()) || when->Number() < 0)
            return fail(at + "\"at\" must be a number of seconds, 0 or more");
        step.at = float(when->Number());
        // Equal times are allowed. FeedScript relies on this order: it looks only at the next
        // step, so an earlier one listed behind it would be held back.
        if (!steps.empty() && step.at < steps.back().at)
            return fail(at + "\"at\" is earlier than the step before it: steps come in time order");
        const engine::JsonValue* tap = s.Find("tap");
        const engine::JsonValue* swipe = s.Find("swipe");
        // Refuses a step with both gestures as well as one with neither, so further down a missing
        // tap means that swipe is there.
        if (bool(tap) == bool(swipe)) return fail(at + "expected one of \"tap\" and \"swipe\"");
        for (const auto& [key, value] : s.Members())
            if (key != "at" && key != "tap" && key != "swipe")
                return fail(at + "unknown field \"" + key + "\"");
        if (tap) {
            engine::Vec2 p;
            if (tap->IsString() && !tap->String().empty()) {
                step.kind = PlayStep::Kind::TapObject;
                step.object = tap->String();
            } else if (ReadPoint(*tap, p)) {
                step.kind = PlayStep::Kind::TapPoint;
                step.points = {p};
            } else {
                return fail(at + "\"tap\" takes an object's name or a point [x, y], got " + tap->Describe());
            }
        } else {
            engine::Vec2 a, b;
            if (!swipe->IsList() || swipe->Size() != 2 || !ReadPoint((*swipe)[0], a) ||
                !ReadPoint((*swipe)[1], b))
                return fail(at + "\"swipe\" takes two points [[x1, y1], [x2, y2]]");
            step.kind = PlayStep::Kind::Swipe;
            step.points = {a, b};
        }
        steps.push_back(std::move(step));
    }
    out = std::move(steps);
    return true;
}

// ---- the record -----------------------------------------------------------------------------

std::string PlayResult::ToJson() const {
    return engine::WriteJson([this](engine::Archive& a) {
        int lv = level;
        std::string out = outcome, hash = stateHash;
        double played = seconds;
        int count = bodies;
        a.Field("level", lv);
        a.Field("outcome", out);
        a.Field("seconds", played);
        size_t n = events.size();
        a.BeginArray("events", n);
        for (const PlayEventRecord& e : events) {
            a.BeginObject(nullptr);
            double t = e.time;
            std::string kind = e.event;
            a.Field("time", t);
            a.Field("event", kind);
            if (e.event == "ActiveObject") {
                std::string object = e.object;
                bool active = e.active;
                a.Field("object", object);
                a.Field("active", active);
            } else {
                std::string type = ConditionName(e.type);
                std::string what = e.interactive == Interactive::Rescure ? "Rescure" : "Destroy";
                a.Field("type", type);
                a.Field("interactive", what);
            }
            a.EndObject();
        }
        a.EndArray();
        a.Field("bodies", count);
        a.Field("stateHash", hash);
    });
}

// Covers the active objects of the whole runtime, not just those below the level's root. Bodies
// are gathered and sorted by path before hashing, because the hash depends on order.
std::string BodyStateHash(engine::Runtime& runtime, int* bodyCount) {
    struct Body {
        std::string path;
        engine::Rigidbody2D* body;
    };
    std::vector<Body> bodies;
    for (engine::GameObject* root : runtime.Roots())
        engine::ForEachDescendant(*root, [&](engine::GameObject& g) {
            if (!g.ActiveInHierarchy()) return;
            for (engine::Rigidbody2D* rb : g.GetComponents<engine::Rigidbody2D>())
                bodies.push_back({engine::ObjectPath(g), rb});
        });
    // Creation order breaks ties between bodies of the same path, and it is the same every run.
    std::stable_sort(bodies.begin(), bodies.end(),
                     [](const Body& a, const Body& b) { return a.path < b.path; });
    Fnv h;
    for (const Body& b : bodies) {
        // The extra byte is the string's closing zero, which keeps the end of the path apart from
        // the numbers that follow.
        h.Bytes(b.path.data(), b.path.size() + 1);
        const engine::Vec2 p = b.body->Position(), v = b.body->Velocity();
        for (float f : {p.x, p.y, b.body->Rotation(), v.x, v.y, b.body->AngularVelocity()}) h.Float(f);
    }
    // The particles of liquids and stones too, in the solver's order (the same every run).
    if (engine::ParticleWorld* particles = engine::ParticleWorld::Find(runtime)) {
        std::vector<engine::ParticleWorld::Particle> all;
        particles->Snapshot(all);
        for (const engine::ParticleWorld::Particle& p : all)
            for (float f : {p.position.x, p.position.y, p.velocity.x, p.velocity.y}) h.Float(f);
    }
    if (bodyCount) *bodyCount = int(bodies.size());
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h.h));
    return text;
}

// ---- the player -----------------------------------------------------------------------------

LevelPlayer::LevelPlayer(engine::Runtime& runtime) : runtime(runtime) {
    // The dispatcher calls back into this object from here on, so the destructor has to take the
    // same three listeners off again.
    auto* events = Morvo::EventDispatcher::Instance();
    events->AddListener<EventKey::ActiveObject>(this, &LevelPlayer::OnActive);
    events->AddListener<EventKey::EffectToObject>(this, &LevelPlayer::OnEffect);
    events->AddListener<EventKey::EndGame>(this, &LevelPlayer::OnEnd);
    listening = true;
}

LevelPlayer::~LevelPlayer() {
    if (!listening || !Morvo::EventDispatcher::Exists()) return;
    auto* events = Morvo::EventDispatcher::Instance();
    events->RemoveListener<EventKey::ActiveObject>(this, &LevelPlayer::OnActive);
    events->RemoveListener<EventKey::EffectToObject>(this, &LevelPlayer::OnEffect);
    events->RemoveListener<EventKey::EndGame>(this, &LevelPlayer::OnEnd);
}

// `number` counts from 1 but the resources and the manager count from 0, so level 7 is asked for
// as index 6. A refusal leaves this player's own fields as they were, since they are set only
// after placing.
bool LevelPlayer::Load(int number, std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what;
        return false;
    };
    SaverData::LoadAll();
    ResourcesData* resources = ResourcesData::Instance();
    LevelManager* manager = LevelManager::Instance();
    if (!resources || !manager) return fail("the level manager cannot start");
    if (number < 1 || number > resources->MaxLevel())
        return fail("level " + std::to_string(number) + " does not exist: levels run from 1 to " +
                    std::to_string(resources->MaxLevel()));
    const std::string path = ResourcesData::LevelPath(number - 1);
    std::optional<std::string> file = runtime.Templates().Resolve(path);
    if (!file || !runtime.Templates().Exists(path))
        return fail("level " + std::to_string(number) + " has no file " + path + ".json in " +
                    runtime.Templates().Root());
    // A faulty level is turned away whole rather than played half-built.
    std::vector<LevelFault> faults = CheckLevelFile(runtime, *file);
    if (!faults.empty()) {
        std::string line = faults.front().Line();
        if (faults.size() > 1)
            line += " (and " + std::to_string(faults.size() - 1) + " more; see check-levels)";
        return fail("level " + std::to_string(number) + " is faulty: " + line);
    }
    manager->LoadLevel(number - 1, false, true);
    if (!manager->LevelGo()) return fail("level " + std::to_string(number) + " could not be placed");
    level = manager->LevelGo();
    levelNumber = number;
    frame = 0;
    gestureFree = 0;
    // Cleared after placing, so events or an ending reported while the level was being built do
    // not count. An empty outcome also makes Ended() false again, without which Play would run no
    // frames.
    events.clear();
    outcome.clear();
    return true;
}

engine::GameObject* LevelPlayer::LevelRoot() const {
    return level.Get();
}

// A slash makes the text a path from the root; otherwise the first match in the walk wins. Either
// way an object that is inactive, itself or through a parent, counts as not found.
engine::GameObject* LevelPlayer::FindInLevel(std::string_view nameOrPath) const {
    engine::GameObject* root = LevelRoot();
    if (!root) return nullptr;
    if (nameOrPath.find('/') != std::string_view::npos) {
        engine::Transform* t = root->GetTransform().Find(nameOrPath);
        return t && t->Owner().ActiveInHierarchy() ? &t->Owner() : nullptr;
    }
    engine::GameObject* found = nullptr;
    engine::ForEachDescendant(*root, [&](engine::GameObject& g) {
        if (!found && &g != root && g.ActiveInHierarchy() && g.Name() == nameOrPath) found = &g;
    });
    return found;
}

// Names are looked up as the level stands now, so an object that is still inactive is refused even
// if it would appear later. On failure the script set before stays in place.
bool LevelPlayer::SetScript(std::vector<PlayStep> steps, std::string* error) {
    for (size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].kind != PlayStep::Kind::TapObject) continue;
        engine::GameObject* g = FindInLevel(steps[i].object);
        std::string what;
        if (!g)
            what = "no object named \"" + steps[i].object + "\" in level " + std::to_string(levelNumber);
        else if (!g->GetComponentInChildren<engine::Collider2D>())
            what = "\"" + steps[i].object + "\" has no collider to tap";
        if (!what.empty()) {
            if (error) *error = "script step " + std::to_string(i + 1) + ": " + what;
            return false;
        }
    }
    script = std::move(steps);
    nextStep = 0;
    return true;
}

void LevelPlayer::OnActive(const EventKey::ActiveObject& e) {
    PlayEventRecord r;
    r.time = Seconds(runtime.GetTime().time);
    r.event = "ActiveObject";
    r.object = e.ObjActived ? engine::ObjectPath(*e.ObjActived) : "";
    r.active = e.Active;
    events.push_back(std::move(r));
}

void LevelPlayer::OnEffect(const EventKey::EffectToObject& e) {
    PlayEventRecord r;
    r.time = Seconds(runtime.GetTime().time);
    r.event = "EffectToObject";
    r.type = e.Type;
    r.interactive = e.Interactive;
    events.push_back(std::move(r));
}

void LevelPlayer::OnEnd(const EventKey::EndGame& e) {
    // The story scene's own ending is not the level's.
    if (e.IgnoreForStory || Ended()) return;
    // The test above lets the first ending stand, even if another arrives within the same frame.
    outcome = e.isWin ? "win" : "lose";
}

// Lays a whole gesture out over the coming frames and sets gestureFree past its end, so two never
// overlap. A tap begun on frame 10 goes down on 10 and up on 11, and the next may start on 12.
void LevelPlayer::StartGesture(const PlayStep& step) {
    auto queue = [&](long at, engine::PointerPhase phase, engine::Vec2 world) {
        queued.push_back({at, int(phase), world});
    };
    switch (step.kind) {
        case PlayStep::Kind::TapObject: {
            engine::GameObject* g = FindInLevel(step.object);
            if (!g) return;  // gone since the script was checked: the tap hits nothing
            // The aim is taken as the gesture starts, so an object that has moved is tapped where
            // it is now. The middle of the collider's bounds comes before the object's own
            // position, as the collider may be offset or on a child.
            engine::Vec2 at = g->GetTransform().Position().XY();
            if (auto* c = g->GetComponentInChildren<engine::Collider2D>(); c && c->InWorld()) {
                engine::Rect b = c->Bounds();
                at = {b.x + b.width / 2, b.y + b.height / 2};
            }
            queue(frame, engine::PointerPhase::Down, at);
            queue(frame + 1, engine::PointerPhase::Up, at);
            gestureFree = frame + 2;
            break;
        }
        case PlayStep::Kind::TapPoint:
            queue(frame, engine::PointerPhase::Down, step.points[0]);
            queue(frame + 1, engine::PointerPhase::Up, step.points[0]);
            gestureFree = frame + 2;
            break;
        case PlayStep::Kind::Swipe: {
            const engine::Vec2 a = step.points[0], b = step.points[1];
            queue(frame, engine::PointerPhase::Down, a);
            // The last move reaches b before the release. A swipe begun on frame 10 moves on 11 to
            // 16, goes up on 17 and frees frame 18.
            for (int i = 1; i <= SwipeFrames; ++i)
                queue(frame + i, engine::PointerPhase::Move, a + (b - a) * (float(i) / SwipeFrames));
            queue(frame + SwipeFrames + 1, engine::PointerPhase::Up, b);
            gestureFree = frame + SwipeFrames + 2;
            break;
        }
    }
}

void LevelPlayer::FeedScript() {
    // The extra microsecond absorbs float noise: 0.1 is stored as about 0.1000000015, which a
    // clock reading 0.1 would otherwise miss by a frame.
    const double now = runtime.GetTime().time + 1e-6;
    // A step that falls due during another gesture waits for it to finish. Of two taps both set
    // for 1 s, the second starts two frames after the first.
    while (nextStep < script.size() && script[nextStep].at <= now && frame >= gestureFree)
        StartGesture(script[nextStep++]);
    // The stable form keeps the due changes in order, so a press is pushed before its release.
    auto due = std::stable_partition(queued.begin(), queued.end(),
                                     [&](const QueuedInput& q) { return q.frame <= frame; });
    // Points stay in world units until they are pushed, so each change uses the camera view of its
    // own frame.
    const engine::View view = engine::Camera::MainView(runtime);
    for (auto it = queued.begin(); it != due; ++it)
        runtime.GetInput().Push({engine::PointerPhase(it->phase), view.WorldToScreen(it->world)});
    queued.erase(queued.begin(), due);
}

void LevelPlayer::Frame(float dt) {
    // The script goes first so that its input is there for this frame. The counter moves on last,
    // since queued changes are matched against the number of the frame about to run.
    FeedScript();
    runtime.Frame(dt);
    ++frame;
}

PlayResult LevelPlayer::Play(float seconds) {
    const float step = runtime.GetTime().fixedDeltaTime;
    // Rounded rather than cut off, because a quotient just short of a whole number would lose a
    // frame.
    const long frames = std::lround(seconds / step);
    for (long i = 0; i < frames && !Ended(); ++i) Frame(step);
    return Result();
}

PlayResult LevelPlayer::Result() const {
    PlayResult r;
    r.level = levelNumber;
    r.outcome = Ended() ? outcome : "none";
    // Counts each frame as one fixed step, which matches the clock when Frame is given that step,
    // as Play does.
    r.seconds = SteppedSeconds(frame, runtime.GetTime().fixedDeltaTime);
    r.events = events;
    r.stateHash = BodyStateHash(runtime, &r.bodies);
    return r;
}
