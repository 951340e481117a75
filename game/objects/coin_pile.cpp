#include "objects/coin_pile.h"

#include "engine/platform.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "objects/palette.h"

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
    for (int j = 0; j < 2 * (n - 1); ++j) out.push_back(j < n ? j : 0);
    return out;
}

void CoinPile::Start() {
    engine::Random& rng = GetGameObject().GetRuntime().Rng();
    const std::vector<int> weighted = WeightedPictures();
    pictureOfChild.clear();
    for (engine::Transform* child : GetTransform().Children()) {
        child->SetLocalPosition({rng.Range(-size.x / 2, size.x / 2), rng.Range(-size.y / 2, size.y / 2), 0});
        pictureOfChild.push_back(
            weighted.empty()
                ? -1
                : weighted[static_cast<size_t>(rng.Range(0, static_cast<int>(weighted.size())))]);
    }
}

void CoinPile::Draw(engine::Renderer& r) {
    const auto& children = GetTransform().Children();
    for (size_t i = 0; i < children.size() && i < pictureOfChild.size(); ++i) {
        const int pic = pictureOfChild[i];
        if (pic < 0 || !children[i]->Owner().ActiveInHierarchy()) continue;
        const engine::Transform& t = *children[i];
        const std::string& look = sprites[static_cast<size_t>(pic)];
        if (look == "CoinEdge") {
            Palette::FillLocalRect(r, t, {0, 0}, {0.07f, 0.2f}, Palette::GoldDark);
            Palette::FillLocalRect(r, t, {0.01f, 0}, {0.03f, 0.18f}, Palette::GoldLight);
        } else if (look == "GoldBar") {
            Palette::FillLocalPolygon(r, t,
                                      {{-0.18f, -0.07f}, {0.18f, -0.07f}, {0.13f, 0.07f}, {-0.13f, 0.07f}},
                                      Palette::GoldDark);
            Palette::FillLocalRect(r, t, {0, 0.01f}, {0.22f, 0.08f}, Palette::Gold);
        } else if (look == "Gem") {
            Palette::FillLocalPolygon(
                r, t, {{0, -0.1f}, {0.1f, 0.02f}, {0.05f, 0.08f}, {-0.05f, 0.08f}, {-0.1f, 0.02f}},
                Palette::Gem);
            Palette::FillLocalPolygon(r, t, {{-0.04f, 0.06f}, {0.04f, 0.06f}, {0, 0.0f}},
                                      Palette::Shade(Palette::Gem, 1.5f));
        } else {
            Palette::FillLocalEllipse(r, t, {0, 0}, 0.1f, 0.1f, Palette::GoldDark, 14);
            Palette::FillLocalEllipse(r, t, {0, 0}, 0.075f, 0.075f, Palette::Gold, 14);
            Palette::FillLocalRect(r, t, {0, 0}, {0.03f, 0.08f}, Palette::GoldDark);
        }
    }
}
