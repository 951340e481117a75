/*
 * Loads skeleton descriptions, animations with timed events plus skins and an optional rig, and
 * plays them on numbered tracks. Loaded data is shared and read-only, and playing entries hold raw
 * pointers into it. Each track has one current entry and a queue; Update moves the current entry
 * on, fires the events it passes, hands over to the queue when due, then ages the older entries
 * being mixed out. Handlers may change tracks in the middle of this, so replaced entries go to a
 * retired list that is emptied only when the outermost Update ends, and code that goes on after a
 * handler first checks that its entry is still current.
 */
#include "engine/skeleton.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "call_out.h"
#include "engine/game_object.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/registry.h"
#include "engine/runtime.h"
#include "engine/templates.h"
#include "skeleton_internal.h"

namespace engine {

namespace {
// Track times are sums of float frame steps: an event or an end this close ahead counts as reached.
constexpr float kTimeEpsilon = 1e-5f;
// More tracks than any skeleton uses; a bigger index is a bug, not a request to grow.
constexpr int kMaxTracks = 32;
// Queue hand-overs within one update (zero-length animations could otherwise chain for ever).
constexpr int kMaxHandOvers = 64;
// Loop wraps fired within one update, for tiny animations under huge steps.
constexpr long kMaxWraps = 10000;

}  // namespace

std::shared_ptr<const SkeletonData> LoadSkeletonFrom(TemplateStore& store, const std::string& assetPath) {
    // Loaded once per assets folder and path; tests run several folders in one process.
    static std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>> cache;
    // The newline keeps the two parts apart: without it, root "a" with path "bc" and root "ab"
    // with path "c" would share a key.
    const std::string key = store.Root() + '\n' + assetPath;
    if (auto it = cache.find(key); it != cache.end()) return it->second;

    // Failures return before the cache is filled, so a missing or malformed file is tried, and
    // logged, again on the next call.
    auto text = store.ReadText(assetPath);  // logs a missing file itself
    if (!text) return nullptr;
    auto data = std::make_shared<SkeletonData>();
    std::string error;
    if (!ReadJson(
            *text, [&](Archive& a) { data->Fields(a); }, &error)) {
        Log::Error("[Spine] Bad skeleton data " + assetPath + ": " + error);
        return nullptr;
    }
    data->path = assetPath;
    for (auto& anim : data->animations) {
        // Written as a negated test so that NaN, which fails every comparison, becomes 0 along
        // with negative durations.
        if (!(anim.duration >= 0)) anim.duration = 0;
        // Advance walks the events in list order, so sorting makes them fire in time order. The
        // stable sort keeps events with equal times in the order the file gives them.
        std::stable_sort(
            anim.events.begin(), anim.events.end(),
            [](const AnimationEventData& a, const AnimationEventData& b) { return a.time < b.time; });
    }
    if (!data->rigPath.empty()) {
        std::string error;
        // A rig that fails to load does not fail the skeleton: the data is still cached and
        // returned, with no rig to take poses or mix durations from.
        data->rig = LoadRigFrom(store, data->rigPath, &error);
        if (!data->rig)
            Log::Error("[Spine] " + assetPath + " draws without its rig " + data->rigPath + ": " + error +
                       "; its animations keep their timing");
        else
            for (auto& anim : data->animations) anim.pose = data->rig->PoseFor(anim.name);
    }
    cache.emplace(key, data);
    return data;
}

// ---- data -------------------------------------------------------------------------------------

void AnimationEventData::Fields(Archive& a) {
    // These strings are the keys looked up in the asset files, so renaming one breaks existing
    // data.
    a.Field("name", name);
    a.Field("time", time);
    a.Field("int", intValue);
    a.Field("float", floatValue);
    a.Field("string", stringValue);
}

void AnimationData::Fields(Archive& a) {
    a.Field("name", name);
    a.Field("duration", duration);
    a.Field("events", events);
}

void SkinData::Fields(Archive& a) {
    a.Field("name", name);
    a.Field("color", color);
}

void SkeletonData::Fields(Archive& a) {
    // Only what the file holds is listed. The path, the rig and each animation's pose are filled
    // in by the loader afterwards.
    a.Field("rig", rigPath);
    a.Field("animations", animations);
    a.Field("skins", skins);
}

// The first match wins when names repeat. The pointer refers into this object's own list, so it is
// good only while the data lives and the list is unchanged.
const AnimationData* SkeletonData::FindAnimation(const std::string& name) const {
    for (auto& anim : animations)
        if (anim.name == name) return &anim;
    return nullptr;
}

const SkinData* SkeletonData::FindSkin(const std::string& name) const {
    for (auto& skin : skins)
        if (skin.name == name) return &skin;
    return nullptr;
}

float SkeletonData::MixDuration(std::string_view from, std::string_view to) const {
    // Without a rig the mix is 0, which makes HandOver cut straight to the new animation.
    return rig ? rig->MixDuration(from, to) : 0;
}

// Builds the same structure from a rig alone, without events, since none are read from the rig.
// Poses point into the rig, so the result has to hold it for as long as it lives.
std::shared_ptr<const SkeletonData> SkeletonDataForRig(std::shared_ptr<const RigData> rig) {
    if (!rig) return nullptr;
    auto data = std::make_shared<SkeletonData>();
    data->path = rig->path;
    data->rigPath = rig->path;
    for (const RigAnimation& pose : rig->animations) {
        AnimationData anim;
        anim.name = pose.name;
        anim.duration = pose.duration;
        // With no stated duration, the latest last key among the bone timelines is used: last keys
        // at 0.4 and 0.9 give 0.9. A pose without timed keys gets 1 second, so the duration always
        // ends up above zero.
        if (!(anim.duration > 0))
            for (const auto& tl : pose.bones)
                for (const auto* keys : {&tl.rotate, &tl.translate, &tl.scale})
                    if (!keys->empty()) anim.duration = std::max(anim.duration, keys->back().time);
        if (!(anim.duration > 0)) anim.duration = 1;
        anim.pose = &pose;
        data->animations.push_back(std::move(anim));
    }
    for (const RigSkin& skin : rig->skins) data->skins.push_back({skin.name, Color::White()});
    // Moved only here, because the loops above still read through the pointer.
    data->rig = std::move(rig);
    return data;
}

std::shared_ptr<const SkeletonData> LoadSkeletonData(const std::string& assetPath) {
    Runtime* runtime = Runtime::Current();
    if (!runtime) {
        Log::Error("[Spine] No run to load " + assetPath + " from");
        return nullptr;
    }
    return LoadSkeletonFrom(runtime->Templates(), assetPath);
}

// Maps the ever-growing track time into the animation: at 2.5 s, a 1 s loop reads 0.5 and a 1 s
// one-shot holds at 1. The first test also keeps fmod from dividing by zero.
float TrackEntry::AnimationTime() const {
    if (duration <= 0) return 0;
    if (loop) return std::fmod(trackTime, duration);
    return std::min(trackTime, duration);
}

// ---- animation state --------------------------------------------------------------------------

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data(std::move(data)) {}

// Ends everything silently, without End callbacks. The track slots themselves stay, so an Update
// that is under way can go on indexing them.
void AnimationState::SetData(std::shared_ptr<const SkeletonData> d) {
    // Entries point into the old data's animations: they cannot outlive the switch.
    for (auto& t : tracks) {
        for (auto& q : t.queue) Retire(std::move(q));
        t.queue.clear();
        if (t.current) Retire(std::move(t.current));
    }
    data = std::move(d);
}

const AnimationData* AnimationState::FindOrLog(const std::string& name) const {
    if (!data) {
        Log::Error("[Spine] No skeleton data to play animation " + name);
        return nullptr;
    }
    const AnimationData* anim = data->FindAnimation(name);
    if (!anim) Log::Error("[Spine] Animation not found: " + name + " in skeleton " + data->path);
    return anim;
}

// Grows the list on demand. Growth can move every Track, so a pointer or reference to one must not
// be used after a handler has run; the entries live on the heap and stay put.
AnimationState::Track* AnimationState::TrackAt(int index) {
    if (index < 0 || index >= kMaxTracks) {
        Log::Error("[Spine] Bad track index " + std::to_string(index));
        return nullptr;
    }
    if (static_cast<size_t>(index) >= tracks.size()) tracks.resize(index + 1);
    return &tracks[index];
}

std::unique_ptr<TrackEntry> AnimationState::NewEntry(int track, const AnimationData& anim, bool loop) const {
    auto e = std::make_unique<TrackEntry>();
    e->trackIndex = track;
    e->animationName = anim.name;
    e->duration = anim.duration;
    e->loop = loop;
    e->animation = &anim;
    return e;
}

// Takes ownership but returns the raw pointer, so the caller can still fire End on the entry. It
// stays valid until the outermost Update finishes.
TrackEntry* AnimationState::Retire(std::unique_ptr<TrackEntry> entry) {
    TrackEntry* raw = entry.get();
    if (entry) retired.push_back(std::move(entry));
    return raw;
}

// Expects a non-null old entry. It either retires it or hangs it under the new one to be mixed
// out; both ways the returned pointer is still alive for FireEnd.
TrackEntry* AnimationState::HandOver(std::unique_ptr<TrackEntry> old, TrackEntry& entry) {
    // An entry that never started showed no pose to mix from.
    entry.mixDuration =
        data && old->delay <= 0 ? data->MixDuration(old->animationName, entry.animationName) : 0;
    if (!(entry.mixDuration > 0)) return Retire(std::move(old));
    // Two mixes deep is plenty: a third older pose would barely show.
    if (old->mixingFrom && old->mixingFrom->mixingFrom) Retire(std::move(old->mixingFrom->mixingFrom));
    entry.mixingFrom = std::move(old);
    return entry.mixingFrom.get();
}

void AnimationState::AdvanceMixes(Track& t, float delta) {
    for (TrackEntry* e = t.current.get(); e && e->mixingFrom; e = e->mixingFrom.get()) {
        // The newer entry's own track time measures the mix. Once it reaches the mix duration, the
        // older entry goes, taking along anything still chained beneath it.
        if (e->trackTime >= e->mixDuration) {
            Retire(std::move(e->mixingFrom));
            return;
        }
        e->mixingFrom->trackTime += delta * e->mixingFrom->timeScale;
    }
}

TrackEntry* AnimationState::SetAnimation(int track, const std::string& name, bool loop) {
    // Name and index are both checked before anything changes, so a failed call leaves the track
    // as it was.
    const AnimationData* anim = FindOrLog(name);
    if (!anim) return nullptr;
    Track* t = TrackAt(track);
    if (!t) return nullptr;
    // Queued entries never started, so they end silently.
    for (auto& q : t->queue) Retire(std::move(q));
    t->queue.clear();
    std::unique_ptr<TrackEntry> replaced = std::move(t->current);
    // The new entry is in place before End fires, so a handler that asks for the current entry
    // sees the new one.
    t->current = NewEntry(track, *anim, loop);
    TrackEntry* entry = t->current.get();
    TrackEntry* old = replaced ? HandOver(std::move(replaced), *entry) : nullptr;
    if (old) FireEnd(*old);
    // An End handler may already have put something else on the track.
    if (GetCurrent(track) == entry) FireStart(*entry);
    // Returned even if a handler has already replaced it; the retired list keeps it alive until an
    // outermost Update ends.
    return entry;
}

TrackEntry* AnimationState::AddAnimation(int track, const std::string& name, bool loop, float delay) {
    const AnimationData* anim = FindOrLog(name);
    if (!anim) return nullptr;
    Track* t = TrackAt(track);
    if (!t) return nullptr;
    auto entry = NewEntry(track, *anim, loop);
    TrackEntry* raw = entry.get();
    if (!t->current) {
        entry->delay = std::max(delay, 0.0f);
        t->current = std::move(entry);
        FireStart(*raw);
        return raw;
    }
    // A queued entry's delay is the previous entry's track time at which it takes over.
    const TrackEntry& last = t->queue.empty() ? *t->current : *t->queue.back();
    // Zero or negative counts back from the end of the previous entry. For a 2 s loop at track
    // time 3, the running loop ends at 2 * (1 + floor(1.5)) = 4, so a delay of -0.5 gives 3.5. A
    // one-shot that is already past its end is followed at its present time.
    if (delay <= 0) {
        const float d = last.duration;
        if (d <= 0)
            delay += last.trackTime;
        else if (last.loop)
            delay += d * (1 + std::floor(last.trackTime / d));
        else
            delay += std::max(d, last.trackTime);
    }
    entry->delay = std::max(delay, 0.0f);
    t->queue.push_back(std::move(entry));
    return raw;
}

TrackEntry* AnimationState::GetCurrent(int track) {
    if (track < 0 || static_cast<size_t>(track) >= tracks.size()) return nullptr;
    return tracks[track].current.get();
}

const TrackEntry* AnimationState::GetCurrent(int track) const {
    if (track < 0 || static_cast<size_t>(track) >= tracks.size()) return nullptr;
    return tracks[track].current.get();
}

void AnimationState::ClearTrack(int track) {
    if (track < 0 || static_cast<size_t>(track) >= tracks.size()) return;
    Track& t = tracks[track];
    for (auto& q : t.queue) Retire(std::move(q));
    t.queue.clear();
    // The entry leaves the track before End fires, so the handler finds the track empty and may
    // start something new on it.
    if (TrackEntry* old = Retire(std::move(t.current))) FireEnd(*old);
}

void AnimationState::ClearTracks() {
    // A track that an End handler fills again behind the loop stays filled.
    for (size_t i = 0; i < tracks.size(); ++i) ClearTrack(static_cast<int>(i));
}

void AnimationState::Update(float delta) {
    // Counts nested calls, since a handler may call Update itself. Only the outermost may free
    // retired entries, because the outer calls still hold raw pointers to them.
    ++updating;
    auto keep = data;  // a handler may switch the data while its animations are being read
    // A negative product becomes 0, so time never runs backwards here.
    const float scaled = std::max(0.0f, delta * TimeScale);
    for (size_t i = 0; i < tracks.size(); ++i) {
        UpdateTrack(i, scaled);
        if (i < tracks.size()) AdvanceMixes(tracks[i], scaled);
    }
    if (--updating == 0 && !retired.empty()) {
        auto doomed = std::move(retired);
        retired.clear();
        doomed.clear();  // their callbacks' captures may call back in
    }
}

// Each round either spends the remaining time on the current entry and returns, or plays it up to
// the hand-over point and goes round again with the rest. Tracks are looked up by index again
// after callbacks, as a handler may have grown the list.
void AnimationState::UpdateTrack(size_t index, float remaining) {
    for (int handOver = 0; handOver < kMaxHandOvers; ++handOver) {
        TrackEntry* e = tracks[index].current.get();
        if (!e) return;
        if (e->delay > 0) {
            e->delay -= remaining;
            if (e->delay > 0) return;
            // Time beyond the delay is kept: a delay of 0.1 with 0.25 remaining leaves 0.15 to
            // play.
            remaining = -e->delay;
            e->delay = 0;
        }
        const float d = remaining * e->timeScale;
        auto& queue = tracks[index].queue;
        TrackEntry* next = queue.empty() ? nullptr : queue.front().get();
        if (!next || e->trackTime + d < next->delay - kTimeEpsilon) {
            Advance(index, e, d);
            return;
        }
        const float part = std::max(0.0f, next->delay - e->trackTime);
        // Plays exactly up to the hand-over, so events before it still fire. False means a handler
        // replaced the entry, and the rest of this update is dropped.
        if (!Advance(index, e, part, true)) return;
        if (tracks[index].queue.empty() || tracks[index].queue.front().get() != next) return;
        // What is left of this update, in seconds, goes to the next entry at its own speed.
        remaining = e->timeScale != 0 ? std::max(0.0f, d - part) / e->timeScale : 0;
        Track& t = tracks[index];
        std::unique_ptr<TrackEntry> up = std::move(t.queue.front());
        t.queue.erase(t.queue.begin());
        up->delay = 0;
        std::unique_ptr<TrackEntry> replaced = std::move(t.current);
        t.current = std::move(up);
        TrackEntry* old = HandOver(std::move(replaced), *t.current);
        FireEnd(*old);
        if (tracks[index].current.get() != next) return;
        FireStart(*next);
        if (tracks[index].current.get() != next) return;
    }
}

// Moves the entry on and fires what lies after the last checked time, up to and including the new
// one. Returns false as soon as a handler has taken the entry off its track; the caller must then
// stop working on that track.
bool AnimationState::Advance(size_t index, TrackEntry* e, float delta, bool handOver) {
    auto still = [&] { return tracks.size() > index && tracks[index].current.get() == e; };
    const float from = e->eventTime;
    e->trackTime += std::max(0.0f, delta);
    const float to = e->trackTime + kTimeEpsilon;
    // Stored with the epsilon included, so an event fired slightly early now lies outside the next
    // window and does not fire twice.
    e->eventTime = to;
    const AnimationData* anim = e->animation;
    const float dur = e->duration;

    if (!e->loop || dur <= 0) {
        // Track time keeps growing past the end of a one-shot, but events placed beyond its
        // duration never fire.
        const float limit = dur > 0 ? std::min(to, dur) : to;
        if (anim)
            for (size_t i = 0; i < anim->events.size(); ++i) {
                const auto& ev = anim->events[i];
                if (ev.time > from && ev.time <= limit) {
                    FireEvent(*e, ev);
                    if (!still()) return false;
                }
            }
        // A zero-length loop completes on every update; anything else once, when it reaches its end.
        if ((e->loop && dur <= 0) || (from < dur && to >= dur)) {
            FireComplete(*e);
            if (!still()) return false;
        }
        return true;
    }

    // Loops: event times repeat every `dur`; each loop's end comes after the events it holds
    // and before the events at the start of the next one.
    const long first = from < 0 ? 0 : static_cast<long>(std::floor(from / dur));
    // For a 1 s loop with an event at 0.5, going from 0.9 to 2.1 fires Complete at 1, the event at
    // 1.5 and Complete at 2. The cap drops further wraps, though track time has already moved the
    // full step.
    for (long k = first; k - first < kMaxWraps; ++k) {
        const float base = static_cast<float>(k) * dur;
        if (base > to) break;
        // Handing over exactly at a loop's end: the next entry plays from there, this one stops.
        if (handOver && k > first && base >= e->trackTime - kTimeEpsilon) break;
        if (anim)
            for (size_t i = 0; i < anim->events.size(); ++i) {
                const auto& ev = anim->events[i];
                const float at = base + ev.time;
                if (at > from && at <= to) {
                    FireEvent(*e, ev);
                    if (!still()) return false;
                }
            }
        const float end = base + dur;
        if (end > from && end <= to) {
            FireComplete(*e);
            if (!still()) return false;
        }
    }
    return true;
}

// Handlers are copied before the call: one may add or drop handlers, or clear its own callback.
void AnimationState::FireStart(TrackEntry& e) {
    // The entry's own callback runs before the shared handlers. Those are walked by index with the
    // size read each time, so a handler added during the call is reached in the same round.
    if (auto f = e.onStart) CallOut("AnimationState", "Start", [&] { f(e); });
    for (size_t i = 0; i < Start.size(); ++i)
        if (auto h = Start[i]) CallOut("AnimationState", "Start", [&] { h(e); });
}

void AnimationState::FireEnd(TrackEntry& e) {
    if (auto f = e.onEnd) CallOut("AnimationState", "End", [&] { f(e); });
    for (size_t i = 0; i < End.size(); ++i)
        if (auto h = End[i]) CallOut("AnimationState", "End", [&] { h(e); });
}

void AnimationState::FireComplete(TrackEntry& e) {
    if (auto f = e.onComplete) CallOut("AnimationState", "Complete", [&] { f(e); });
    for (size_t i = 0; i < Complete.size(); ++i)
        if (auto h = Complete[i]) CallOut("AnimationState", "Complete", [&] { h(e); });
}

void AnimationState::FireEvent(TrackEntry& e, const AnimationEventData& ev) {
    // Events go only to the shared handlers. All of them run even if one replaces the entry;
    // Advance checks for that afterwards.
    const AnimationEvent event{ev.name, ev.intValue, ev.floatValue, ev.stringValue, ev.time};
    for (size_t i = 0; i < Event.size(); ++i)
        if (auto h = Event[i]) CallOut("AnimationState", "Event", [&] { h(e, event); });
}

}  // namespace engine
