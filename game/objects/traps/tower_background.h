#pragma once
// A level builder's tool: fills a tower's back wall with bricks in a grid, each a picture drawn
// at random from a set so the wall does not look stamped.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"

class TowerBackground : public engine::Component {
    ENGINE_COMPONENT(TowerBackground)
public:
    struct Cells {
        int x = 1;  // columns
        int y = 1;  // rows
    };
    static constexpr int SortingOrder = 15;

    void Fields(engine::Archive& a) override;

    // Reuses the container's children in order, making more when needed, and switches off
    // those beyond the grid.
    void CreateBackground();

protected:
    // A tower placed from a template has no bricks yet: it lays them itself.
    void Awake() override;

private:
    std::vector<std::string> bg;
    Cells Size;
    engine::Ref<engine::GameObject> Container;
};
