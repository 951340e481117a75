#pragma once
// The result of a level, shown a moment after it is won or lost.
#include "core/panel.h"

class ResultPanel : public Panel {
    ENGINE_COMPONENT(ResultPanel)
public:
    // ignoreForStory: the result follows the story scene rather than a level of its own.
    void InitData(bool isWin, bool ignoreForStory, int reward) {
        lastResult = isWin;
        this->ignoreForStory = ignoreForStory;
        this->reward = reward;
    }
    bool LastResult() const { return lastResult; }
    bool IgnoreForStory() const { return ignoreForStory; }
    int Reward() const { return reward; }

private:
    bool lastResult = false;
    bool ignoreForStory = false;
    int reward = 0;
};
