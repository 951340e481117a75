#pragma once
// The window's keys: Esc quits, and in a debug run R plays the level again, N goes to the next
// level and P to the previous one, as the test menu's buttons do.
#include <functional>

#include "engine/component.h"

class QuickPlay : public engine::Component {
    ENGINE_COMPONENT(QuickPlay)
public:
    explicit QuickPlay(std::function<void()> quit = {}, bool levelKeys = false)
        : quit(std::move(quit)), levelKeys(levelKeys) {}

    void Restart();
    void Next();
    void Previous();

protected:
    void Update() override;

private:
    std::function<void()> quit;
    bool levelKeys;
};
