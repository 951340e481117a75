#pragma once
// Plays one level at the fixed step without anyone at the controls: a tap script stands in for
// the player's finger, and what the level reports comes back as one JSON record. The same level,
// script and seed give the same record on every run, so a recorded run is a regression test.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/event_key.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {
class GameObject;
class Runtime;
}  // namespace engine

// One gesture of a tap script.
struct PlayStep {
    enum class Kind { TapObject, TapPoint, Swipe };
    float at = 0;  // game seconds
    Kind kind = Kind::TapPoint;
    std::string object;                // TapObject: a name, or a path below the level's root
    std::vector<engine::Vec2> points;  // TapPoint: one world point; Swipe: from, to
};

// What a script may ask for: steps, game seconds, and how far from the level's middle a point
// may lie (world units; the screen is 9 × 16).
inline constexpr size_t kMaxScriptSteps = 10'000;
inline constexpr double kMaxScriptSeconds = 3600;
inline constexpr double kMaxScriptCoordinate = 1e4;

// A JSON list of {"at": s, "tap": "Name" | [x, y]} and {"at": s, "swipe": [[x, y], [x, y]]}.
// False, with one message naming the step, when the text is not such a list.
bool ParsePlayScript(std::string_view text, std::vector<PlayStep>& out, std::string* error);
// The same from a file, read as any data file is (a regular file, at most kMaxScriptBytes);
// the message names the file.
bool ReadPlayScript(const std::string& path, std::vector<PlayStep>& out, std::string* error);

struct PlayEventRecord {
    double time = 0;
    std::string event;   // "ActiveObject" or "EffectToObject"
    std::string object;  // ActiveObject: path of the object operated
    bool active = false;
    ::Condition type = ::Condition::Princess;
    ::Interactive interactive = ::Interactive::Destroy;
};

struct PlayResult {
    int level = 0;                 // 1-based, as the player sees it
    std::string outcome = "none";  // "win", "lose" or "none"
    double seconds = 0;            // game time played
    std::vector<PlayEventRecord> events;
    int bodies = 0;
    std::string stateHash;  // 16 hex digits over every body's final pose and motion
    std::string ToJson() const;
};

class LevelPlayer {
public:
    // Frames of a swipe from its first point to its last.
    static constexpr int SwipeFrames = 6;

    explicit LevelPlayer(engine::Runtime& runtime);
    ~LevelPlayer();
    LevelPlayer(const LevelPlayer&) = delete;
    LevelPlayer& operator=(const LevelPlayer&) = delete;

    // Places level `number` (1-based) through the level manager after checking its file.
    // False with one message in *error when it is missing or faulty.
    bool Load(int number, std::string* error);
    // False with one message when a step names an object the level does not hold.
    bool SetScript(std::vector<PlayStep> steps, std::string* error);

    // One frame of dt seconds, the script's gestures due by then fed in first.
    void Frame(float dt);
    // Fixed-step frames until `seconds` of game time or the level's end.
    PlayResult Play(float seconds);

    bool Ended() const { return !outcome.empty(); }
    engine::GameObject* LevelRoot() const;
    // The first object below the level root with that name, or at that path ("Object/Pin_1").
    engine::GameObject* FindInLevel(std::string_view nameOrPath) const;
    PlayResult Result() const;

private:
    // A pointer change due before a given frame.
    struct QueuedInput {
        long frame;
        int phase;  // engine::PointerPhase
        engine::Vec2 world;
    };
    void OnActive(const EventKey::ActiveObject& e);
    void OnEffect(const EventKey::EffectToObject& e);
    void OnEnd(const EventKey::EndGame& e);
    void FeedScript();
    void StartGesture(const PlayStep& step);

    engine::Runtime& runtime;
    int levelNumber = 0;
    engine::Ref<engine::GameObject> level;
    std::vector<PlayStep> script;
    size_t nextStep = 0;
    std::vector<QueuedInput> queued;
    long frame = 0;        // frames played since the level was placed
    long gestureFree = 0;  // first frame a new gesture may start on
    std::vector<PlayEventRecord> events;
    std::string outcome;
    bool listening = false;
};

// FNV-1a over every Rigidbody2D's position, angle, velocity and spin, ordered by object path.
std::string BodyStateHash(engine::Runtime& runtime, int* bodyCount = nullptr);
