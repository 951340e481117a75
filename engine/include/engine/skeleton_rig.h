#pragma once
// A character's bones and the SVG parts they carry: the rig a skeleton data file names.
//
// The rig holds the look — bones in their setup pose, slots in draw order, the parts each slot
// can show, skins that swap parts and tint slots, and keyframed poses by animation name. Timing
// and events stay in the skeleton data file; a pose is sampled at whatever time the data's
// animation has reached. The file format is in docs/art.md, section "Characters".
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace engine {

// How a key moves on to the next one.
enum class RigCurve : uint8_t { Linear, Stepped, EaseIn, EaseOut, EaseInOut };
// The share of the way from one key to the next at `t` (0..1) of the time between them.
float RigEase(RigCurve curve, float t);

// One key of a rotate (v[0], degrees), translate or scale (v[0], v[1]) or colour (v[0..3]) timeline.
struct RigKey {
    float time = 0;
    float v[4] = {0, 0, 0, 0};
    RigCurve curve = RigCurve::Linear;
};

struct RigAttachmentKey {
    float time = 0;
    int attachment = -1;  // in the slot's list; -1 shows nothing
};

struct RigBoneTimeline {
    int bone = 0;
    std::vector<RigKey> rotate;     // degrees added to the setup rotation
    std::vector<RigKey> translate;  // added to the setup position
    std::vector<RigKey> scale;      // multiplies the setup scale
};

struct RigSlotTimeline {
    int slot = 0;
    std::vector<RigAttachmentKey> attachment;  // switches at each key, never blends
    std::vector<RigKey> color;                 // replaces the slot's setup colour
};

struct RigAnimation {
    std::string name;
    // When positive, the keys span this many seconds and are stretched over whatever length the
    // skeleton data gives the animation, so a retimed animation keeps its whole pose cycle.
    float duration = 0;
    std::vector<RigBoneTimeline> bones;
    std::vector<RigSlotTimeline> slots;
};

struct RigBone {
    std::string name;
    int parent = -1;  // always an earlier bone
    Vec2 position;
    float rotation = 0;  // degrees, counter-clockwise
    Vec2 scale{1, 1};
    float length = 0;
};

// A part a slot can show: an SVG picture placed on the slot's bone.
struct RigAttachment {
    std::string name;
    std::string sprite;  // asset path without ".svg"; empty: a name only a skin fills in
    Vec2 size;           // world units; [0, 0] is the picture's natural size (100 units to 1)
    Vec2 position;       // of the pivot, in the bone's axes
    float rotation = 0;
    Vec2 pivot{0.5f, 0.5f};  // the point of the picture on `position`: fractions from its lower left
};

struct RigSlot {
    std::string name;
    int bone = 0;
    int attachment = -1;  // shown in the setup pose
    Color color = Color::White();
    std::vector<RigAttachment> attachments;
    int FindAttachment(std::string_view name) const;  // -1 when the slot has none of that name
};

// A look: which part each slot's attachment names stand for, and a colour over each slot.
struct RigSkin {
    std::string name;
    std::vector<std::vector<int>> remap;  // [slot][attachment] → the attachment shown (-1: none)
    std::vector<Color> colors;            // [slot], multiplying the slot's own colour
    int Resolve(int slot, int attachment) const;
};

struct RigData {
    std::string path;
    std::vector<RigBone> bones;  // parents before children
    std::vector<RigSlot> slots;  // back to front
    std::vector<RigSkin> skins;  // the first is "default", which changes nothing unless the file says
    std::vector<RigAnimation> animations;
    // Data animations the rig has no pose of its own for: the first pattern that matches ("*" is
    // any text) names the pose to use, so "Win/*_Win_Sword" can share one sword celebration.
    struct Alias {
        std::string pattern, animation;
    };
    std::vector<Alias> aliases;
    float defaultMix = 0;  // seconds over which one animation's pose turns into the next
    struct Mix {
        std::string from, to;
        float duration = 0;
    };
    std::vector<Mix> mixes;  // pairs that mix over another time than the default

    int FindBone(std::string_view name) const;
    int FindSlot(std::string_view name) const;
    const RigSkin* FindSkin(std::string_view name) const;
    const RigAnimation* FindAnimation(std::string_view name) const;     // by its own name only
    const RigAnimation* PoseFor(std::string_view dataAnimation) const;  // its own name, then aliases
    float MixDuration(std::string_view from, std::string_view to) const;
};

// Reads rig text; nullptr, with the first fault (and how many more there were) in *error.
std::shared_ptr<const RigData> ParseRigData(std::string_view text, const std::string& path,
                                            std::string* error = nullptr);
// "Rigs/Knight" is assets/Rigs/Knight.json, read once per assets folder and kept; nullptr and one
// log line for a missing or faulty file.
std::shared_ptr<const RigData> LoadRigData(const std::string& assetPath);

}  // namespace engine
