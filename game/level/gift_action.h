#pragma once
// What a gift of the gift bar does when it is handed out, one kind per reward.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/serialize.h"

class GiftConstant {
public:
    static constexpr const char* Hero = "h";
    static constexpr const char* Pet = "p";
    static constexpr const char* UnlimitedHeart = "ulh";

    // The prefix and both numbers with no separator: hero 0 with skin 12 is "h012".
    static std::string HeroID(int id, int skin);
    static std::string PetID(int id, int skin);
};

class ActionGiftLevel {
public:
    virtual ~ActionGiftLevel() = default;

    // The kind's name as the gift asset writes it ("GiftActionHero").
    virtual const char* Kind() const = 0;
    // Hands the gift over; ignorePopup leaves out an announcement the player would see.
    virtual void MakeAction(bool ignorePopup) = 0;
    // The player owns the reward already.
    virtual bool IsGot() const = 0;
    // This gift gives that hero or pet skin.
    virtual bool CompareAction(int index, int skin) const = 0;
    // The reward's id in the saved skip list.
    virtual std::string GetID() const = 0;

    virtual void Fields(engine::Archive& a) = 0;

    // A new action of the named kind; nullptr for a name no kind has.
    static std::shared_ptr<ActionGiftLevel> Make(std::string_view kind);
};

class GiftActionHero : public ActionGiftLevel {
public:
    static constexpr const char* kKind = "GiftActionHero";

    int IndexHero() const { return indexHero; }
    void SetIndexHero(int v) { indexHero = v; }
    int IndexSkin() const { return indexSkin; }
    void SetIndexSkin(int v) { indexSkin = v; }

    const char* Kind() const override { return kKind; }
    void MakeAction(bool ignorePopup) override;
    bool IsGot() const override;
    bool CompareAction(int index, int skin) const override { return index == indexHero && skin == indexSkin; }
    std::string GetID() const override { return GiftConstant::HeroID(indexHero, indexSkin); }
    // Buys the skin, then announces it; action runs when the announcement closes.
    void GetReward(std::function<void()> action);

    void Fields(engine::Archive& a) override {
        a.Field("indexHero", indexHero);
        a.Field("indexSkin", indexSkin);
    }

private:
    int indexHero = 0;
    int indexSkin = 0;
};

class GiftActionPet : public ActionGiftLevel {
public:
    static constexpr const char* kKind = "GiftActionPet";

    int IndexPet() const { return indexPet; }
    void SetIndexPet(int v) { indexPet = v; }
    int IndexSkin() const { return indexSkin; }
    void SetIndexSkin(int v) { indexSkin = v; }

    const char* Kind() const override { return kKind; }
    void MakeAction(bool ignorePopup) override;
    bool IsGot() const override;
    bool CompareAction(int index, int skin) const override { return index == indexPet && skin == indexSkin; }
    std::string GetID() const override { return GiftConstant::PetID(indexPet, indexSkin); }

    void Fields(engine::Archive& a) override {
        a.Field("indexPet", indexPet);
        a.Field("indexSkin", indexSkin);
    }

private:
    int indexPet = 0;
    int indexSkin = 0;
};

// A spell of heart immunity. Never owned for good, so it comes round again whenever the gift
// list is rebuilt.
class GiftActionUnlimitedHeart : public ActionGiftLevel {
public:
    static constexpr const char* kKind = "GiftActionUnlimitedHeart";

    const char* Kind() const override { return kKind; }
    // Always offers its popup: the immunity only starts once the player accepts it there.
    void MakeAction(bool ignorePopup) override;
    bool IsGot() const override { return true; }
    bool CompareAction(int, int) const override { return false; }
    std::string GetID() const override { return GiftConstant::UnlimitedHeart; }

    void Fields(engine::Archive&) override {}
};
