// The world's public face: made with the run, reading the project's physics setting, and the
// settings game code changes while playing (gravity, which layers meet, whether queries see
// triggers).
#include <cstdlib>
#include <nlohmann/json.hpp>

#include <algorithm>

#include "engine/input.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/templates.h"
#include "physics_internal.h"

namespace engine {

namespace {
// Handed to the input system as its picker, so it must cope with a runtime that has no physics
// world: nothing is under the pointer then.
GameObject* PickUnder(Runtime& runtime, Vec2 world) {
    PhysicsWorld* w = runtime.Physics();
    return w ? w->Pick(world) : nullptr;
}

// Turns a JSON value into a layer index, or returns -1 with the reason in error. A whole number
// outside 0..kLayerCount-1 falls through to the same failure as an unknown name, so -1 in the file
// reports "unknown layer -1".
int LayerByNameOrNumber(const nlohmann::json& v, std::string* error) {
    if (v.is_number_integer()) {
        int l = v.get<int>();
        if (l >= 0 && l < kLayerCount) return l;
    } else if (v.is_string()) {
        int l = LayerFromName(v.get<std::string>());
        if (l >= 0) return l;
    }
    if (error) *error = "unknown layer " + v.dump();
    return -1;
}
}  // namespace

PhysicsWorld::PhysicsWorld(Runtime& rt)
    : runtime(rt), world(std::make_unique<physics_detail::World>(*this, rt)) {
    // The world member is already built here, which LoadSettings needs because it writes into it.
    // Without the file the settings stay at their defaults.
    if (rt.Templates().Exists("Settings/Physics")) {
        if (auto text = rt.Templates().ReadText("Settings/Physics")) {
            std::string error;
            // A bad file is logged and not fatal: LoadSettings stores its result only after
            // everything has been checked.
            if (!LoadSettings(*text, &error)) Log::Error("[Physics] Settings/Physics.json: " + error);
        }
    }
    rt.GetInput().SetPicker(&PickUnder);
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(float dt) {
    world->Step(dt);
    // A solver's contact calls may add or remove solvers: step the ones there were.
    if (solvers.empty()) return;
    std::vector<Solver*> now = solvers;
    // Each solver is looked up again in the live list before its step, because an earlier one may
    // have removed it and its pointer may no longer be good. One added during this pass is first
    // stepped on the next call.
    for (Solver* s : now)
        if (std::find(solvers.begin(), solvers.end(), s) != solvers.end()) s->Step(dt);
}

// Null and duplicates are ignored, so a solver steps once per Step. Only the raw pointer is kept:
// whoever owns the solver must call RemoveSolver before destroying it.
void PhysicsWorld::AddSolver(Solver* solver) {
    if (solver && std::find(solvers.begin(), solvers.end(), solver) == solvers.end()) solvers.push_back(solver);
}

void PhysicsWorld::RemoveSolver(Solver* solver) {
    solvers.erase(std::remove(solvers.begin(), solvers.end(), solver), solvers.end());
}

// Checks the whole text into a local PhysicsSettings and commits it at the end. That local starts
// from defaults, so a key missing from the text resets its setting rather than keeping the current
// value. Layer names live outside it and need undoing by hand on failure.
bool PhysicsWorld::LoadSettings(std::string_view text, std::string* error) {
    using Json = nlohmann::json;
    // The last argument turns exceptions off: malformed text comes back as a discarded value,
    // tested below.
    Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    std::string local;
    // Points at a real string even when the caller passed none, since the ignore list reads the
    // message back to prefix it.
    std::string* err = error ? error : &local;
    if (j.is_discarded() || !j.is_object()) {
        *err = "not a JSON object";
        return false;
    }
    PhysicsSettings s;
    if (auto g = j.find("gravity"); g != j.end()) {
        // The size test comes before the indexing, so a short array is rejected without touching
        // missing elements.
        if (!g->is_array() || g->size() != 2 || !(*g)[0].is_number() || !(*g)[1].is_number()) {
            *err = "gravity: expected 2 numbers";
            return false;
        }
        s.gravity = {(*g)[0].get<float>(), (*g)[1].get<float>()};
    }
    for (auto [key, dst] : {std::pair{"velocityIterations", &s.velocityIterations},
                            {"positionIterations", &s.positionIterations}}) {
        if (auto it = j.find(key); it != j.end()) {
            if (!it->is_number_integer() || it->get<int>() < 1) {
                *err = std::string(key) + ": expected a positive whole number";
                return false;
            }
            *dst = it->get<int>();
        }
    }
    for (auto [key, dst] : {std::pair{"queriesHitTriggers", &s.queriesHitTriggers},
                            {"autoSyncTransforms", &s.autoSyncTransforms}}) {
        if (auto it = j.find(key); it != j.end()) {
            if (!it->is_boolean()) {
                *err = std::string(key) + ": expected true or false";
                return false;
            }
            *dst = it->get<bool>();
        }
    }
    // Collected first and applied only once every entry has passed, so a bad entry returns with no
    // name changed.
    std::vector<std::pair<int, std::string>> names;
    if (auto it = j.find("layers"); it != j.end()) {
        if (!it->is_object()) {
            *err = "layers: expected {\"number\": \"name\"}";
            return false;
        }
        for (auto& [k, v] : it->items()) {
            char* end = nullptr;
            long n = std::strtol(k.c_str(), &end, 10);
            // A key like "3x" fails because strtol stops at the x. The empty key needs its own
            // test: it would otherwise read as 0 with nothing left over.
            if (k.empty() || *end || n < 0 || n >= kLayerCount || !v.is_string()) {
                *err = "layers: bad entry \"" + k + "\"";
                return false;
            }
            names.emplace_back(static_cast<int>(n), v.get<std::string>());
        }
    }
    // Names first, so the ignore list can use them.
    std::vector<std::string> oldNames;
    for (auto& [n, name] : names) {
        // Read before the overwrite, and kept at the same index as its entry in names, which
        // restore relies on.
        oldNames.push_back(LayerToName(n));
        SetLayerName(n, name);
    }
    // From here on, each failing return must call this first, or the rejected file's names would
    // stay in use.
    auto restore = [&] {
        for (size_t i = 0; i < names.size(); ++i) SetLayerName(names[i].first, oldNames[i]);
    };
    if (auto it = j.find("ignore"); it != j.end()) {
        if (!it->is_array()) {
            *err = "ignore: expected a list of layer pairs";
            restore();
            return false;
        }
        for (auto& pair : *it) {
            if (!pair.is_array() || pair.size() != 2) {
                *err = "ignore: expected pairs like [\"Default\", \"Water\"], got " + pair.dump();
                restore();
                return false;
            }
            // Turns one side of a pair into a bit mask: layer 4 gives 1 << 4 = 16, and "*" gives
            // all bits.
            auto side = [&](const Json& v, uint32_t& bits) {
                if (v.is_string() && v.get<std::string>() == "*") {
                    bits = 0xFFFFFFFFu;
                    return true;
                }
                int l = LayerByNameOrNumber(v, err);
                if (l < 0) return false;
                bits = 1u << l;
                return true;
            };
            uint32_t a = 0, b = 0;
            if (!side(pair[0], a) || !side(pair[1], b)) {
                *err = "ignore: " + *err;
                restore();
                return false;
            }
            // Clears both directions so the masks stay symmetric. For layers 0 and 4, a is 1 and b
            // is 16: row 0 loses bit 4 and row 4 loses bit 0. With "*" and 4, each row loses bit 4
            // and row 4 loses everything.
            for (int x = 0; x < kLayerCount; ++x) {
                if (a & (1u << x)) s.collisionMask[x] &= ~b;
                if (b & (1u << x)) s.collisionMask[x] &= ~a;
            }
        }
    }
    world->settings = s;
    // Box2D holds its own copy of gravity, so it has to be set alongside the settings.
    world->b2w.SetGravity(physics_detail::ToB2(s.gravity));
    // Box2D remembers earlier filtering decisions; Refilter makes it judge existing contacts and
    // possible new pairs again under the new masks.
    for (b2Body* b = world->b2w.GetBodyList(); b; b = b->GetNext())
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
    return true;
}

const PhysicsSettings& PhysicsWorld::Settings() const {
    return world->settings;
}
Vec2 PhysicsWorld::Gravity() const {
    return world->settings.gravity;
}
void PhysicsWorld::SetGravity(Vec2 g) {
    world->settings.gravity = g;
    world->b2w.SetGravity(physics_detail::ToB2(g));
}

// Out-of-range layers are ignored, which also keeps the shifts and array accesses valid. Both rows
// change together: ignoring 2 and 5 clears bit 5 in row 2 and bit 2 in row 5.
void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return;
    auto& m = world->settings.collisionMask;
    if (ignore) {
        m[a] &= ~(1u << b);
        m[b] &= ~(1u << a);
    } else {
        m[a] |= 1u << b;
        m[b] |= 1u << a;
    }
    // Pairs already touching are dropped (or found) at the next step.
    for (b2Body* body = world->b2w.GetBodyList(); body; body = body->GetNext())
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
}

// Reads only row a, which is enough because the writers above change both rows. An out-of-range
// layer counts as not ignored.
bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
    return !((world->settings.collisionMask[a] >> b) & 1u);
}

LayerMask PhysicsWorld::GetLayerCollisionMask(int layer) const {
    if (layer < 0 || layer >= kLayerCount) return LayerMask{0};
    return LayerMask{world->settings.collisionMask[layer]};
}

bool PhysicsWorld::QueriesHitTriggers() const {
    return world->settings.queriesHitTriggers;
}
void PhysicsWorld::SetQueriesHitTriggers(bool v) {
    world->settings.queriesHitTriggers = v;
}
// Brings bodies, colliders, masses and joints up to date with moved transforms at once, without
// waiting for a step.
void PhysicsWorld::SyncTransforms() {
    world->SyncTransforms();
}
// Includes the static bodies that colliders without a rigidbody make for themselves, so it can
// exceed the number of rigidbodies.
int PhysicsWorld::BodyCount() const {
    return static_cast<int>(world->bodies.Count());
}
int PhysicsWorld::ContactCount() const {
    return world->ContactPairs();
}

void PhysicsWorld::CallCollisionEnter(Component& c, const Collision2D& col) {
    c.OnCollisionEnter2D(col);
}
void PhysicsWorld::CallCollisionExit(Component& c, const Collision2D& col) {
    c.OnCollisionExit2D(col);
}
void PhysicsWorld::CallTriggerEnter(Component& c, Collider2D& other) {
    c.OnTriggerEnter2D(other);
}
void PhysicsWorld::CallTriggerExit(Component& c, Collider2D& other) {
    c.OnTriggerExit2D(other);
}

// Null when no runtime is current or it has no physics world, so callers must check.
PhysicsWorld* Physics2D::World() {
    Runtime* rt = Runtime::Current();
    return rt ? rt->Physics() : nullptr;
}

}  // namespace engine
