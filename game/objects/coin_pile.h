#pragma once
// A decorative heap of coins: its children are the coins, scattered over `size` when it starts,
// each showing one of the heap's coin pictures (the sprite renderer on the child), the first
// picture far more often than the rest. The heap itself is its own object's picture.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/math.h"

class CoinPile : public engine::Component {
    ENGINE_COMPONENT(CoinPile)
public:
    void Fields(engine::Archive& a) override;

    // The picture indices drawn from: the first picture (number − 1) times, the others once.
    std::vector<int> WeightedPictures() const;
    // The picture each child shows, by child order; -1 before the heap has started.
    int PictureOf(size_t child) const { return child < pictureOfChild.size() ? pictureOfChild[child] : -1; }

    engine::Vec2 size{1, 1};
    // Coin pictures by name under Sprites/Objects: "Coin", "CoinEdge", "GoldBar", "Gem". A name
    // with a slash is a whole sprite path.
    std::vector<std::string> sprites;
    static std::string SpritePath(const std::string& name);

protected:
    void Start() override;

private:
    engine::Ref<engine::GameObject> item;  // kept with the level; the heap makes no coins itself
    int number = 0;                        // kept with the level; the children are the coins
    std::vector<int> pictureOfChild;
};
