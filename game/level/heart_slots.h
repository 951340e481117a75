#pragma once
// A row of heart slots as the two heart displays draw it: full hearts from the left, the rest
// empty, and only as many slots visible as the cap allows. The screens paint what this holds.
#include <string>
#include <vector>

#include "engine/serialize.h"

struct HeartSlot {
    std::string emptyPicture;  // the slot's own picture, shown when the heart is spent
    std::string picture;       // what the slot shows now
    bool visible = true;

    void Fields(engine::Archive& a) { a.Field("empty", emptyPicture); }
};

struct HeartSlots {
    std::string remainHeart;  // picture of a full heart
    std::vector<HeartSlot> hearts;

    void Draw(int liveCount, int maxLives) {
        for (size_t i = 0; i < hearts.size(); ++i) {
            const int slot = static_cast<int>(i);
            hearts[i].picture = slot < liveCount ? remainHeart : hearts[i].emptyPicture;
            hearts[i].visible = slot < maxLives;
        }
    }
    int FullCount() const {
        int n = 0;
        for (const HeartSlot& h : hearts) n += h.visible && h.picture == remainHeart;
        return n;
    }
    int VisibleCount() const {
        int n = 0;
        for (const HeartSlot& h : hearts) n += h.visible;
        return n;
    }
};
