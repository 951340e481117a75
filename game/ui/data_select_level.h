#pragma once
// One level of the level select's list: its index and whether it is the one picked. The tile
// showing it at the moment hears every setting of the choice, changed or not.
#include <functional>

class DataSelectLevel {
public:
    explicit DataSelectLevel(int level) : levelInt(level) {}

    int levelInt = 0;  // 0-based
    std::function<void(bool)> selectedChanged;
    // Which tile set selectedChanged: rows are refilled in any order, and a tile leaving this
    // entry must not take away the callback of the tile that came to it first.
    const void* changedBy = nullptr;

    bool Selected() const { return _selected; }
    void SetSelected(bool value) {
        if (value != _selected) _selected = value;
        if (selectedChanged) selectedChanged(value);
    }

private:
    bool _selected = false;
};
