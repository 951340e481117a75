/*
 * Scatters the pile's children at random over a box centred on the pile and gives each a picture
 * from a weighted list. Start builds the list once, then draws from it for every child and stores
 * the choice for PictureOf.
 */
#include "objects/coin_pile.h"

#include "engine/random.h"
#include "engine/runtime.h"
#include "engine/sprite_renderer.h"

void CoinPile::Fields(engine::Archive& a) {
    a.Field("item", item);
    a.Field("size", size);
    a.Field("number", number);
    a.Field("sprites", sprites);
}

std::vector<int> CoinPile::WeightedPictures() const {
    const int n = static_cast<int>(sprites.size());
    if (n == 1) return {0};
    std::vector<int> out;
    // Four sprites give 0, 1, 2, 3, 0, 0, so picture 0 takes half the draws. With no sprites the
    // bound is -2 and the list stays empty, which Start turns into -1.
    for (int j = 0; j < 2 * (n - 1); ++j) out.push_back(j < n ? j : 0);
    return out;
}

void CoinPile::Start() {
    engine::Random& rng = GetGameObject().GetRuntime().Rng();
    const std::vector<int> weighted = WeightedPictures();
    pictureOfChild.clear();
    for (engine::Transform* child : GetTransform().Children()) {
        child->SetLocalPosition({rng.Range(-size.x / 2, size.x / 2), rng.Range(-size.y / 2, size.y / 2), 0});
        const int pic = weighted.empty()
                            ? -1
                            : weighted[static_cast<size_t>(rng.Range(0, static_cast<int>(weighted.size())))];
        pictureOfChild.push_back(pic);
        if (auto* sr = child->Owner().GetComponent<engine::SpriteRenderer>(); sr && pic >= 0)
            sr->sprite = SpritePath(sprites[static_cast<size_t>(pic)]);
    }
}

std::string CoinPile::SpritePath(const std::string& name) {
    return name.find('/') == std::string::npos ? "Sprites/Objects/" + name : name;
}
