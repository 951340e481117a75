/*
 * Loads the hero catalogue from its JSON asset and finds heroes and skins in it by position or id.
 * The pointers handed out refer to elements of the catalogue's own vectors, so they hold only
 * while the catalogue lives and those vectors stay unchanged. A search that finds nothing gives
 * nullptr.
 */
#include "data/heroes_hard_data.h"

#include <algorithm>

#include "core/game_state.h"
#include "core/logs.h"
#include "engine/json.h"
#include "engine/runtime.h"
#include "engine/templates.h"

const SkinInfo* HeroHardDataInfo::GetSkinData(int idSkin) const {
    for (const auto& s : skins)
        if (s.id == idSkin) return &s;
    return nullptr;
}

std::unique_ptr<HeroesHardData> HeroesHardData::Load(std::string_view path) {
    auto text = GameState::Run()->Templates().ReadText(path);
    if (!text) return nullptr;
    auto data = std::make_unique<HeroesHardData>();
    std::string error;
    // Strict: a misspelt member in a hand-edited catalogue should be caught, not ignored.
    if (!engine::FromJson(*text, *data, &error, true)) {
        Logs::LogErrorFormat("[HeroesHardData] {0}: {1}", path, error);
        return nullptr;
    }
    return data;
}

const HeroHardDataInfo* HeroesHardData::GetHeroDataIndex(int index) const {
    // Tested as an int before the cast, which would turn -1 into a huge index.
    if (index < 0 || index >= NumberHero()) return nullptr;
    return &Heroes[static_cast<size_t>(index)];
}

const HeroHardDataInfo* HeroesHardData::GetHeroDataID(int id) const {
    for (const auto& h : Heroes)
        if (h.id == id) return &h;
    return nullptr;
}

const SkinInfo* HeroesHardData::GetSkinDataHero(int idHero, int idSkin) const {
    const HeroHardDataInfo* hero = GetHeroDataID(idHero);
    // An unknown hero and an unknown skin both come out as nullptr.
    return hero ? hero->GetSkinData(idSkin) : nullptr;
}

void HeroesHardData::RemoveSkin() {
    if (Heroes.empty()) return;
    auto& skins = Heroes.front().skins;
    // Erasing shifts the later skins down, so SkinInfo pointers taken earlier from this hero must
    // not be used afterwards.
    std::erase_if(skins, [](const SkinInfo& s) { return s.spineKey.empty(); });
    Logs::Log(std::to_string(skins.size()));
}
