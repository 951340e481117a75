/*
 * Finds bones, slots, skins, animations and mix times in a loaded rig, and loads rigs through a
 * cache. Lookups walk the lists from the front and the first match wins, which makes the order of
 * alias and mix rules matter. LoadRigFrom keeps one result per store root and path, good or bad,
 * and hands the error text back; LoadRigData does the same for the current run and logs it.
 */
#include "engine/skeleton_rig.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/templates.h"
#include "skeleton_internal.h"

namespace engine {

float RigEase(RigCurve curve, float t) {
    // Times outside the segment hold its end values.
    t = Clamp01(t);
    switch (curve) {
        case RigCurve::Stepped:
            // The first key's value holds until the segment is over.
            return t >= 1 ? 1.0f : 0.0f;
        case RigCurve::EaseIn:
            return t * t;
        case RigCurve::EaseOut:
            return t * (2 - t);
        case RigCurve::EaseInOut:
            // Flat at both ends: 0.25 gives 0.0625 * 2.5 = 0.15625, and 0.5 stays 0.5.
            return t * t * (3 - 2 * t);
        case RigCurve::Linear:
        default:
            return t;
    }
}

bool GlobMatch(std::string_view pattern, std::string_view text) {
    // Backtracks only to the last star, which is all a single-star-at-a-time pattern needs.
    size_t p = 0, t = 0, star = std::string_view::npos, mark = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            // The star first matches nothing; `mark` is where its run would end.
            star = p++;
            mark = t;
        } else if (p < pattern.size() && pattern[p] == text[t]) {
            ++p;
            ++t;
        } else if (star != std::string_view::npos) {
            // The star takes one more character and matching resumes after it. For "*ab" on "aab",
            // the second 'a' fails against 'b', so the star takes the first 'a' and the rest fits.
            p = star + 1;
            t = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // With the text used up, only trailing stars may be left in the pattern.
    return p == pattern.size();
}

int RigSlot::FindAttachment(std::string_view n) const {
    for (size_t i = 0; i < attachments.size(); ++i)
        if (attachments[i].name == n) return int(i);
    return -1;
}

// An index the skin has no entry for passes through unchanged, and a negative one stays hidden.
// The row itself may also hold -1.
int RigSkin::Resolve(int slot, int attachment) const {
    if (attachment < 0 || slot < 0 || size_t(slot) >= remap.size()) return attachment;
    const auto& row = remap[slot];
    return size_t(attachment) < row.size() ? row[attachment] : attachment;
}

int RigData::FindBone(std::string_view n) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == n) return int(i);
    return -1;
}

int RigData::FindSlot(std::string_view n) const {
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == n) return int(i);
    return -1;
}

const RigSkin* RigData::FindSkin(std::string_view n) const {
    for (const auto& s : skins)
        if (s.name == n) return &s;
    return nullptr;
}

const RigAnimation* RigData::FindAnimation(std::string_view n) const {
    for (const auto& a : animations)
        if (a.name == n) return &a;
    return nullptr;
}

// An exact name beats any alias. Aliases lead straight to an animation, not on to further aliases.
const RigAnimation* RigData::PoseFor(std::string_view n) const {
    if (const RigAnimation* a = FindAnimation(n)) return a;
    for (const auto& alias : aliases)
        if (GlobMatch(alias.pattern, n)) return FindAnimation(alias.animation);
    return nullptr;
}

float RigData::MixDuration(std::string_view from, std::string_view to) const {
    // Narrow rules have to stand before broad ones: with "*" to "*" first, no later rule is
    // reached.
    for (const auto& m : mixes)
        if (GlobMatch(m.from, from) && GlobMatch(m.to, to)) return m.duration;
    return defaultMix;
}

std::shared_ptr<const RigData> LoadRigFrom(const TemplateStore& store, const std::string& assetPath,
                                           std::string* error) {
    struct Cached {
        std::shared_ptr<const RigData> rig;
        std::string error;
    };
    // Failures are kept too: a broken rig is said once, not once per character that uses it.
    static std::map<std::string, Cached, std::less<>> cache;
    // The same path under another root is another rig, so both parts go into the key.
    const std::string key = store.Root() + '\n' + assetPath;
    // A hit never touches the disk, so a file changed after its first load is not read again.
    if (auto it = cache.find(key); it != cache.end()) {
        if (error) *error = it->second.error;
        return it->second.rig;
    }
    Cached c;
    auto file = store.Resolve(assetPath);
    std::ifstream in;
    if (file) in.open(*file, std::ios::binary);
    if (!file) {
        c.error = "not an asset path";
    } else if (!in) {
        c.error = "missing file " + assetPath + ".json";
    } else {
        std::ostringstream ss;
        ss << in.rdbuf();
        c.rig = ParseRigData(ss.str(), assetPath, &c.error);
    }
    // Copied out before `c` is moved into the cache.
    if (error) *error = c.error;
    return cache.emplace(key, std::move(c)).first->second.rig;
}

std::shared_ptr<const RigData> LoadRigData(const std::string& assetPath) {
    Runtime* runtime = Runtime::Current();
    if (!runtime) {
        Log::Error("[Spine] No run to load rig " + assetPath + " from");
        return nullptr;
    }
    std::string error;
    auto rig = LoadRigFrom(runtime->Templates(), assetPath, &error);
    if (!rig) Log::Error("[Spine] Rig " + assetPath + " not used: " + error);
    return rig;
}

}  // namespace engine
