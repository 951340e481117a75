// Reading a rig file: its bones, slots and parts, animations, groups, skins and aliases, with
// every fault named by where it is in the file.
#include <algorithm>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/skeleton_rig.h"

namespace engine {

using nlohmann::json;

namespace {

// Fills a RigData from parsed JSON, turning names into indices as it goes. A fault is noted and
// reading carries on with a fallback value, so one run can report several mistakes. ParseRigData
// throws the rig away if there was a fault, so those fallbacks never reach a pose.
class RigReader {
public:
    RigReader(RigData& rig) : rig(rig) {}

    // The order matters, since names are resolved against what has been read so far. Slots need
    // bones, animations need both, skin colours need groups, and aliases need animations.
    // Placeholders can only be judged once the skins have had their chance to fill them.
    void Read(const json& doc) {
        if (!doc.is_object()) return Fault("", "expected an object");
        spriteFolder = Text(doc, "sprites", "sprites");
        // "art" and "art/" both end up as "art/", ready to be put before a picture's name.
        if (!spriteFolder.empty() && spriteFolder.back() != '/') spriteFolder += '/';
        // Used by RigData::MixDuration when no mix rule matches.
        rig.defaultMix = Number(doc, "mix", "mix", 0);
        if (rig.defaultMix < 0) Fault("mix", "cannot be negative");
        ReadBones(doc);
        ReadSlots(doc);
        ReadAnimations(doc);
        ReadGroups(doc);
        ReadSkins(doc);
        ReadAliases(doc);
        CheckPlaceholders();
    }

    // In the order found. ParseRigData quotes the first and counts the rest.
    std::vector<std::string> faults;

private:
    // Held by reference, so the rig has to outlive the reader.
    RigData& rig;
    std::string spriteFolder;
    // Attachment names only a skin fills in, per slot: a name no skin fills is a mistake.
    std::vector<std::vector<bool>> filled;
    // Slots a skin may colour by one name (all the armour, all the cloth).
    std::map<std::string, std::vector<int>, std::less<>> groups;

    // An empty `where` is for faults of the whole document, and leaves the message without a
    // place.
    void Fault(const std::string& where, const std::string& what) {
        faults.push_back(where.empty() ? what : where + ": " + what);
    }

    static std::string Quote(const std::string& s) { return "\"" + s + "\""; }

    // A missing key and a null both give the fallback without a fault; another type gives the
    // fallback and a fault.
    std::string Text(const json& o, const char* key, const std::string& where, std::string fallback = {}) {
        auto it = o.find(key);
        if (it == o.end() || it->is_null()) return fallback;
        if (!it->is_string()) {
            Fault(where, "expected text");
            return fallback;
        }
        return it->get<std::string>();
    }

    // Unlike Text, a null here is a fault: only a missing key gives the fallback silently.
    float Number(const json& o, const char* key, const std::string& where, float fallback) {
        auto it = o.find(key);
        if (it == o.end()) return fallback;
        if (!it->is_number()) {
            Fault(where, "expected a number");
            return fallback;
        }
        return it->get<float>();
    }

    // [x, y], or a single number for both.
    Vec2 Pair(const json& o, const char* key, const std::string& where, Vec2 fallback) {
        auto it = o.find(key);
        if (it == o.end()) return fallback;
        if (it->is_number()) return {it->get<float>(), it->get<float>()};
        if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) {
            Fault(where, "expected two numbers");
            return fallback;
        }
        return {(*it)[0].get<float>(), (*it)[1].get<float>()};
    }

    // Three numbers leave the colour opaque. White is returned after a fault so the caller can
    // carry on.
    Color ColorOf(const json& v, const std::string& where) {
        if (!v.is_array() || (v.size() != 3 && v.size() != 4) ||
            !std::all_of(v.begin(), v.end(), [](const json& n) { return n.is_number(); })) {
            Fault(where, "expected 3 or 4 numbers");
            return Color::White();
        }
        return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
                v.size() == 4 ? v[3].get<float>() : 1};
    }

    // Leaves `curve` alone when the name is unknown; Key counts on that to keep the fallback it
    // has already set.
    bool CurveOf(const std::string& name, RigCurve& curve) {
        static const std::map<std::string, RigCurve, std::less<>> kCurves = {
            {"linear", RigCurve::Linear},
            {"stepped", RigCurve::Stepped},
            {"easeIn", RigCurve::EaseIn},
            {"easeOut", RigCurve::EaseOut},
            {"easeInOut", RigCurve::EaseInOut}};
        auto it = kCurves.find(name);
        if (it == kCurves.end()) return false;
        curve = it->second;
        return true;
    }

    // Null means either absent, which is no fault, or of the wrong type, which is noted here.
    // Callers just skip the section. The pointer leads into the document, so it is good only while
    // that lives.
    const json* Member(const json& o, const char* key, const std::string& where, bool wantArray) {
        auto it = o.find(key);
        if (it == o.end()) return nullptr;
        if (wantArray ? !it->is_array() : !it->is_object()) {
            Fault(where, wantArray ? "expected a list" : "expected an object");
            return nullptr;
        }
        return &*it;
    }

    void ReadBones(const json& doc) {
        const json* bones = Member(doc, "bones", "bones", true);
        // Bones are the one section a rig cannot do without.
        if (!bones || bones->empty()) return Fault("bones", "a rig needs at least one bone");
        for (size_t i = 0; i < bones->size(); ++i) {
            const json& b = (*bones)[i];
            const std::string where = "bones[" + std::to_string(i) + "]";
            if (!b.is_object()) {
                Fault(where, "expected an object");
                continue;
            }
            RigBone bone;
            bone.name = Text(b, "name", where + ".name");
            if (bone.name.empty()) Fault(where + ".name", "every bone needs a name");
            // A bone with a fault is still added below, so that later bones, slots and timelines
            // naming it do not raise faults of their own.
            if (rig.FindBone(bone.name) >= 0) Fault(where + ".name", "a second bone " + Quote(bone.name));
            const std::string parent = Text(b, "parent", where + ".parent");
            if (!parent.empty()) {
                // Only bones already added are searched, so a parent's index is lower than its
                // child's. SkeletonPose::UpdateWorld depends on this to finish in one pass, and it
                // rules out loops.
                bone.parent = rig.FindBone(parent);
                if (bone.parent < 0) Fault(where + ".parent", "no earlier bone " + Quote(parent));
            } else if (i > 0) {
                // Keeps the rig a single tree with bone 0 as its root.
                Fault(where + ".parent", "only the first bone may have no parent");
            }
            bone.position = Pair(b, "position", where + ".position", {});
            bone.rotation = Number(b, "rotation", where + ".rotation", 0);
            bone.scale = Pair(b, "scale", where + ".scale", {1, 1});
            bone.length = Number(b, "length", where + ".length", 0);
            rig.bones.push_back(std::move(bone));
        }
    }

    void ReadSlots(const json& doc) {
        const json* slots = Member(doc, "slots", "slots", true);
        // A rig of bones alone is accepted.
        if (!slots) return;
        for (size_t i = 0; i < slots->size(); ++i) {
            const json& s = (*slots)[i];
            const std::string where = "slots[" + std::to_string(i) + "]";
            if (!s.is_object()) {
                Fault(where, "expected an object");
                continue;
            }
            RigSlot slot;
            slot.name = Text(s, "name", where + ".name");
            if (slot.name.empty()) Fault(where + ".name", "every slot needs a name");
            if (rig.FindSlot(slot.name) >= 0) Fault(where + ".name", "a second slot " + Quote(slot.name));
            const std::string bone = Text(s, "bone", where + ".bone");
            slot.bone = rig.FindBone(bone);
            if (slot.bone < 0) {
                Fault(where + ".bone", "no bone " + Quote(bone));
                // Keeps a valid index in the slot while the rest of the file is checked.
                slot.bone = 0;
            }
            if (auto c = s.find("color"); c != s.end()) slot.color = ColorOf(*c, where + ".color");
            // The JSON library's objects iterate in sorted key order, so attachment indices follow
            // the names' order and not the order in the file.
            if (const json* atts = Member(s, "attachments", where + ".attachments", false))
                for (const auto& [name, a] : atts->items())
                    slot.attachments.push_back(ReadAttachment(name, a, where + ".attachments." + name));
            // The slot has to be in the rig, with its row in `filled`, before Name below can look
            // it up by index.
            rig.slots.push_back(std::move(slot));
            // Parts listed by the slot itself count as filled. `filled` gains one row per slot, so
            // both share an index.
            filled.emplace_back(rig.slots.back().attachments.size(), true);
            const std::string setup = Text(s, "attachment", where + ".attachment");
            // A setup part the slot does not list becomes a placeholder that a skin must fill.
            if (!setup.empty()) rig.slots.back().attachment = Name(rig.slots.size() - 1, setup);
        }
    }

    RigAttachment ReadAttachment(const std::string& name, const json& a, const std::string& where) {
        RigAttachment att;
        att.name = name;
        // The part keeps its name even when unreadable, so references to it are not reported as
        // well.
        if (!a.is_object()) {
            Fault(where, "expected an object");
            return att;
        }
        att.sprite = Text(a, "sprite", where + ".sprite");
        // A bare name gets the sprite folder in front, while one with a slash is taken as it is.
        // With the folder "art", "sword" becomes "art/sword" and "common/sword" stays.
        if (att.sprite.empty())
            Fault(where + ".sprite", "an attachment needs a picture");
        else if (att.sprite.find('/') == std::string::npos)
            att.sprite = spriteFolder + att.sprite;
        // Left at zero when not given, which makes SkeletonAnimation::Draw take the size from the
        // picture.
        att.size = Pair(a, "size", where + ".size", {});
        if (att.size.x < 0 || att.size.y < 0) Fault(where + ".size", "cannot be negative");
        att.position = Pair(a, "position", where + ".position", {});
        att.rotation = Number(a, "rotation", where + ".rotation", 0);
        // The middle of the picture unless the file says otherwise.
        att.pivot = Pair(a, "pivot", where + ".pivot", {0.5f, 0.5f});
        return att;
    }

    // The index of a name in the slot's list, added as a placeholder when the slot defines none.
    int Name(size_t slot, const std::string& name) {
        RigSlot& s = rig.slots[slot];
        int i = s.FindAttachment(name);
        if (i >= 0) return i;
        // It has no sprite, so drawing it shows nothing until a skin puts another part in its
        // place.
        RigAttachment placeholder;
        placeholder.name = name;
        s.attachments.push_back(std::move(placeholder));
        // Stays false until ApplySkin maps the part; CheckPlaceholders reports those left over.
        filled[slot].push_back(false);
        return int(s.attachments.size()) - 1;
    }

    // [time, values…, "curve"?]: `count` numbers after the time (a lone scale number is both).
    bool Key(const json& k, size_t count, RigCurve fallback, const std::string& where, RigKey& key) {
        // Gives false when the key cannot be used at all. An unknown curve name is only a fault:
        // the key is still returned, with the fallback curve.
        if (!k.is_array() || k.empty() || !k[0].is_number()) {
            Fault(where, "expected [time, values…]");
            return false;
        }
        key.time = k[0].get<float>();
        key.curve = fallback;
        size_t n = 0;
        for (size_t j = 1; j < k.size(); ++j) {
            // Four is the most a key takes here, so a fifth number falls through to the fault
            // rather than being written to `v`.
            if (k[j].is_number() && n < 4) {
                key.v[n++] = k[j].get<float>();
            } else if (k[j].is_string() && j == k.size() - 1) {
                if (!CurveOf(k[j].get<std::string>(), key.curve))
                    Fault(where, "unknown curve " + Quote(k[j].get<std::string>()));
            } else {
                Fault(where, "expected [time, values…]");
                return false;
            }
        }
        // The count is 2 for translate as well, so [0.5, 3] there moves by 3 on both axes.
        if (count == 2 && n == 1) key.v[1] = key.v[0];  // uniform scale
        if (count == 4 && n == 3) key.v[3] = 1;         // opaque colour
        // `n` counts the numbers really read, so the two short forms completed above have to be
        // let through by name.
        if (!(n == count || (count == 2 && n == 1) || (count == 4 && n == 3))) {
            Fault(where, "expected " + std::to_string(count) + " values after the time");
            return false;
        }
        return true;
    }

    void Keys(const json& o, const char* key, size_t count, RigCurve fallback, const std::string& where,
              std::vector<RigKey>& out) {
        const json* keys = Member(o, key, where + "." + key, true);
        if (!keys) return;
        for (size_t i = 0; i < keys->size(); ++i) {
            const std::string at = where + "." + key + "[" + std::to_string(i) + "]";
            RigKey k;
            // A key that cannot be read is dropped, while one with a bad time is kept and only
            // reported.
            if (!Key((*keys)[i], count, fallback, at, k)) continue;
            if (k.time < 0) Fault(at, "time cannot be negative");
            // Sample walks the keys forwards and needs rising times. Equal times are allowed and
            // make a jump, because Sample passes over keys whose time has been reached.
            if (!out.empty() && k.time < out.back().time) Fault(at, "keys must go forward in time");
            out.push_back(k);
        }
    }

    void ReadAnimations(const json& doc) {
        const json* anims = Member(doc, "animations", "animations", false);
        if (!anims) return;
        for (const auto& [name, a] : anims->items()) {
            const std::string where = "animations." + name;
            if (!a.is_object()) {
                Fault(where, "expected an object");
                continue;
            }
            RigAnimation anim;
            anim.name = name;
            // With no duration the value is 0, and PoseTime then uses the entry's time without
            // stretching it.
            anim.duration = Number(a, "duration", where + ".duration", 0);
            if (anim.duration < 0) Fault(where + ".duration", "cannot be negative");
            // The animation's curve serves each key that names none of its own.
            RigCurve curve = RigCurve::Linear;
            const std::string curveName = Text(a, "curve", where + ".curve");
            if (!curveName.empty() && !CurveOf(curveName, curve))
                Fault(where + ".curve", "unknown curve " + Quote(curveName));
            if (const json* bones = Member(a, "bones", where + ".bones", false))
                for (const auto& [bone, t] : bones->items()) {
                    const std::string at = where + ".bones." + bone;
                    RigBoneTimeline tl;
                    tl.bone = rig.FindBone(bone);
                    // A timeline without a valid bone must not get into the rig, as ApplyTimelines
                    // uses the index unchecked. The slot loop below follows the same rule.
                    if (tl.bone < 0) {
                        Fault(at, "no bone " + Quote(bone));
                        continue;
                    }
                    if (!t.is_object()) {
                        Fault(at, "expected an object");
                        continue;
                    }
                    // One number is an angle in degrees added to the setup rotation, so 0 means
                    // the setup pose.
                    Keys(t, "rotate", 1, curve, at, tl.rotate);
                    Keys(t, "translate", 2, curve, at, tl.translate);
                    // Scale keys multiply the setup scale, so 1 means unchanged.
                    Keys(t, "scale", 2, curve, at, tl.scale);
                    anim.bones.push_back(std::move(tl));
                }
            if (const json* slots = Member(a, "slots", where + ".slots", false))
                for (const auto& [slot, t] : slots->items()) {
                    const std::string at = where + ".slots." + slot;
                    RigSlotTimeline tl;
                    tl.slot = rig.FindSlot(slot);
                    if (tl.slot < 0) {
                        Fault(at, "no slot " + Quote(slot));
                        continue;
                    }
                    if (!t.is_object()) {
                        Fault(at, "expected an object");
                        continue;
                    }
                    Keys(t, "color", 4, curve, at, tl.color);
                    // The cast holds because a negative index was turned away above.
                    ReadAttachmentKeys(t, size_t(tl.slot), at, tl.attachment);
                    anim.slots.push_back(std::move(tl));
                }
            // Added even after faults inside it, so an alias to it is not reported too.
            rig.animations.push_back(std::move(anim));
        }
    }

    // [time, "name"], or [time, null] to show nothing.
    void ReadAttachmentKeys(const json& t, size_t slot, const std::string& where,
                            std::vector<RigAttachmentKey>& out) {
        const json* keys = Member(t, "attachment", where + ".attachment", true);
        if (!keys) return;
        for (size_t i = 0; i < keys->size(); ++i) {
            const json& k = (*keys)[i];
            const std::string at = where + ".attachment[" + std::to_string(i) + "]";
            // The checks run from left to right: size before elements, so that k[0] and k[1] exist
            // when they are read.
            if (!k.is_array() || k.size() != 2 || !k[0].is_number() ||
                !(k[1].is_string() || k[1].is_null())) {
                Fault(at, "expected [time, \"name\"]");
                continue;
            }
            RigAttachmentKey key;
            key.time = k[0].get<float>();
            const std::string name = k[1].is_string() ? k[1].get<std::string>() : std::string{};
            // An empty name counts as null and hides the slot. Name may add a placeholder here,
            // which lets an animation show a part that only skins supply.
            key.attachment = name.empty() ? -1 : Name(slot, name);
            // ApplyTimelines stops at the first key still to come, so a key out of order could be
            // missed.
            if (!out.empty() && key.time < out.back().time) Fault(at, "keys must go forward in time");
            out.push_back(key);
        }
    }

    void ReadSkins(const json& doc) {
        // The plain look, in which each part maps to itself and white leaves colours as they are
        // when multiplied. A skin that names no base starts from this; it gets the file's own
        // "default" changes only by naming "default" as its base.
        RigSkin base;
        base.name = "default";
        base.colors.assign(rig.slots.size(), Color::White());
        for (size_t s = 0; s < rig.slots.size(); ++s) {
            std::vector<int> row(rig.slots[s].attachments.size());
            for (size_t a = 0; a < row.size(); ++a) row[a] = int(a);
            base.remap.push_back(std::move(row));
        }
        // Null when the file has no skins; the default skin is still built below.
        const json* skins = Member(doc, "skins", "skins", false);
        // Skins already finished. A map's elements stay put when more are added, so the pointers
        // `build` returns stay good through later calls.
        std::map<std::string, RigSkin> done;
        // The chain of skins now waiting for their bases. Meeting a name that is already in it
        // means a loop, such as A based on B based on A.
        std::vector<std::string> resolving;
        // A skin starts from its base's look (the default one unless it names another).
        std::function<const RigSkin*(const std::string&)> build =
            [&](const std::string& name) -> const RigSkin* {
            // A skin used as a base by several others is built once, whatever order the names come
            // in.
            if (auto it = done.find(name); it != done.end()) return &it->second;
            if (std::find(resolving.begin(), resolving.end(), name) != resolving.end()) {
                Fault("skins." + name + ".base", "skins cannot be their own bases");
                // The caller skips the null and keeps the plain look, so the recursion ends.
                return nullptr;
            }
            RigSkin skin = base;
            skin.name = name;
            // "default" is asked for even when the file does not list it, and then comes out as
            // the plain look.
            const json* s = skins && skins->contains(name) ? &(*skins)[name] : nullptr;
            if (s && !s->is_object()) {
                Fault("skins." + name, "expected an object");
                s = nullptr;
            }
            if (s) {
                resolving.push_back(name);
                // The base is settled before ApplySkin runs, so the skin's own entries go over the
                // inherited ones.
                const std::string baseName = Text(*s, "base", "skins." + name + ".base");
                if (!baseName.empty()) {
                    if (!skins->contains(baseName) && baseName != "default")
                        Fault("skins." + name + ".base", "no skin " + Quote(baseName));
                    else if (const RigSkin* b = build(baseName))
                        skin.remap = b->remap, skin.colors = b->colors;
                }
                resolving.pop_back();
                ApplySkin(*s, "skins." + name, skin);
            }
            return &done.emplace(name, std::move(skin)).first->second;
        };
        // Default goes first because RigSkinInUse falls back to the front of the list. The result
        // cannot be null, as the chain is empty at this point.
        rig.skins.push_back(*build("default"));
        if (skins)
            for (const auto& [name, _] : skins->items())
                if (name != "default")
                    if (const RigSkin* s = build(name)) rig.skins.push_back(*s);
        // Placeholders the skins added after the default row was made show nothing by default.
        for (auto& skin : rig.skins)
            for (size_t s = 0; s < rig.slots.size(); ++s)
                while (skin.remap[s].size() < rig.slots[s].attachments.size())
                    skin.remap[s].push_back(int(skin.remap[s].size()));
    }

    // Writes only what the skin lists, on top of the look already in `skin`. Faulty entries are
    // reported and skipped.
    void ApplySkin(const json& s, const std::string& where, RigSkin& skin) {
        if (const json* atts = Member(s, "attachments", where + ".attachments", false))
            for (const auto& [slotName, v] : atts->items()) {
                const std::string at = where + ".attachments." + slotName;
                const int slot = rig.FindSlot(slotName);
                if (slot < 0) {
                    Fault(at, "no slot " + Quote(slotName));
                    continue;
                }
                // "Helmet": "Horned" stands in for the slot's setup part; {"Sword": "Axe"} for any.
                std::vector<std::pair<std::string, std::string>> swaps;
                if (v.is_string()) {
                    // The short form needs a part to replace: if the setup part is "Plain",
                    // "Horned" becomes the pair Plain to Horned.
                    const int setup = rig.slots[slot].attachment;
                    if (setup < 0) {
                        Fault(at, "the slot shows nothing in the setup pose: say which part this replaces");
                        continue;
                    }
                    swaps.emplace_back(rig.slots[slot].attachments[setup].name, v.get<std::string>());
                } else if (v.is_object()) {
                    for (const auto& [from, to] : v.items()) {
                        if (!to.is_string() && !to.is_null()) {
                            Fault(at + "." + from, "expected a part's name or null");
                            continue;
                        }
                        // A null turns into an empty name, which hides the part further down.
                        swaps.emplace_back(from, to.is_string() ? to.get<std::string>() : std::string{});
                    }
                } else {
                    Fault(at, "expected a part's name or an object");
                    continue;
                }
                for (const auto& [from, to] : swaps) {
                    // Placeholders are found here like other parts, and this is how they get a
                    // picture.
                    const int a = rig.slots[slot].FindAttachment(from);
                    if (a < 0) {
                        Fault(at, "the slot has no part " + Quote(from));
                        continue;
                    }
                    // Stays -1 for an empty name, so Resolve answers that nothing is shown.
                    int b = -1;
                    if (!to.empty()) {
                        b = rig.slots[slot].FindAttachment(to);
                        // The replacement needs a picture of its own, so one placeholder cannot be
                        // filled with another.
                        if (b < 0 || rig.slots[slot].attachments[b].sprite.empty()) {
                            Fault(at, "the slot has no part " + Quote(to) + " to show");
                            continue;
                        }
                    }
                    // Pads a short row with each part's own index, so parts before `a` keep
                    // showing themselves: a row of 2 with a = 3 gains 2 and 3.
                    while (skin.remap[slot].size() <= size_t(a))
                        skin.remap[slot].push_back(int(skin.remap[slot].size()));
                    // Resolve looks up once and does not follow on. With Sword to Axe and Axe to
                    // Mace, a slot posed with Sword shows Axe.
                    skin.remap[slot][a] = b;
                    // One skin is enough to count as filling the part, and a null swap counts too.
                    filled[slot][a] = true;
                }
            }
        if (const json* colors = Member(s, "colors", where + ".colors", false)) {
            // "*" colours every slot, a group its slots, a slot itself: the narrowest one wins.
            if (auto all = colors->find("*"); all != colors->end()) {
                const Color c = ColorOf(*all, where + ".colors.*");
                // This also wipes the colours inherited from the base skin.
                std::fill(skin.colors.begin(), skin.colors.end(), c);
            }
            for (const auto& [name, c] : colors->items()) {
                auto group = groups.find(name);
                // Slot names and "*" are passed over here; unknown names are reported in the last
                // loop.
                if (group == groups.end()) continue;
                const Color color = ColorOf(c, where + ".colors." + name);
                // If two groups share a slot, the one whose name sorts later sets the colour.
                for (int slot : group->second) skin.colors[slot] = color;
            }
            for (const auto& [name, c] : colors->items()) {
                // Running last is what lets a single slot differ from its group.
                if (name == "*" || groups.count(name)) continue;
                const int slot = rig.FindSlot(name);
                if (slot < 0)
                    Fault(where + ".colors." + name, "no slot or group " + Quote(name));
                else
                    skin.colors[slot] = ColorOf(c, where + ".colors." + name);
            }
        }
    }

    // Groups serve only while skins are read and are not stored in the rig.
    void ReadGroups(const json& doc) {
        const json* g = Member(doc, "groups", "groups", false);
        if (!g) return;
        for (const auto& [name, list] : g->items()) {
            const std::string where = "groups." + name;
            // Skin colours look a name up as a group first, so a shared name would hide the slot.
            if (rig.FindSlot(name) >= 0) Fault(where, "a group cannot share a slot's name");
            if (!list.is_array()) {
                Fault(where, "expected a list of slots");
                continue;
            }
            // The group is made even if its entries turn out faulty, so a skin that colours it is
            // not told it is unknown.
            std::vector<int>& slots = groups[name];
            for (const json& n : list) {
                // Entries that are not text take the same path as unknown names, and dump() prints
                // them as JSON in the message.
                const int slot = n.is_string() ? rig.FindSlot(n.get<std::string>()) : -1;
                if (slot < 0)
                    Fault(where, "no slot " + (n.is_string() ? Quote(n.get<std::string>()) : n.dump()));
                else
                    slots.push_back(slot);
            }
        }
    }

    // Reads the mix rules as well. Both lists keep the file's order, because lookups take the
    // first match.
    void ReadAliases(const json& doc) {
        if (const json* aliases = Member(doc, "aliases", "aliases", true))
            for (size_t i = 0; i < aliases->size(); ++i) {
                const json& a = (*aliases)[i];
                const std::string where = "aliases[" + std::to_string(i) + "]";
                if (!a.is_array() || a.size() != 2 || !a[0].is_string() || !a[1].is_string()) {
                    Fault(where, "expected [\"pattern\", \"animation\"]");
                    continue;
                }
                RigData::Alias alias{a[0].get<std::string>(), a[1].get<std::string>()};
                // The target must be an animation's own name, as PoseFor does not follow one alias
                // to another.
                if (!rig.FindAnimation(alias.animation))
                    Fault(where, "no animation " + Quote(alias.animation));
                rig.aliases.push_back(std::move(alias));
            }
        // The patterns are not checked against the animations, so a rule that matches nothing is
        // no fault.
        if (const json* mixes = Member(doc, "mixes", "mixes", true))
            for (size_t i = 0; i < mixes->size(); ++i) {
                const json& m = (*mixes)[i];
                const std::string where = "mixes[" + std::to_string(i) + "]";
                // The types are tested before get is called on the values. Zero seconds is allowed
                // and makes ApplyEntry switch without a blend.
                if (!m.is_array() || m.size() != 3 || !m[0].is_string() || !m[1].is_string() ||
                    !m[2].is_number() || m[2].get<float>() < 0) {
                    Fault(where, "expected [\"from\", \"to\", seconds]");
                    continue;
                }
                rig.mixes.push_back({m[0].get<std::string>(), m[1].get<std::string>(), m[2].get<float>()});
            }
    }

    // Reports parts that a setup pose or an attachment key names but that have neither a picture
    // nor a skin entry, which is how a misspelt name shows up.
    void CheckPlaceholders() {
        for (size_t s = 0; s < rig.slots.size(); ++s)
            for (size_t a = 0; a < rig.slots[s].attachments.size(); ++a)
                if (a < filled[s].size() && !filled[s][a])
                    Fault("slots." + rig.slots[s].name, "part " + Quote(rig.slots[s].attachments[a].name) +
                                                            " has no picture and no skin gives it one");
    }
};

}  // namespace

// All or nothing: a rig comes back only if there was no fault at all. Otherwise the result is null
// with the reason in *error, which may itself be null if the caller does not want it.
std::shared_ptr<const RigData> ParseRigData(std::string_view text, const std::string& path,
                                            std::string* error) {
    // The final false turns exceptions off, so malformed text comes back as a discarded value
    // instead of a throw.
    json doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) {
        if (error) *error = "not JSON";
        return nullptr;
    }
    auto rig = std::make_shared<RigData>();
    // Only recorded in the rig; the text has already been read by the caller.
    rig->path = path;
    // The reader writes straight into the rig that `rig` owns, so a half-filled one exists until
    // the check on faults.
    RigReader reader(*rig);
    reader.Read(doc);
    if (!reader.faults.empty()) {
        if (error) {
            *error = reader.faults[0];
            // Three faults read as the first one followed by " (and 2 more)".
            if (reader.faults.size() > 1)
                *error += " (and " + std::to_string(reader.faults.size() - 1) + " more)";
        }
        return nullptr;
    }
    return rig;
}

}  // namespace engine
