#pragma once
// The bug's crawl: at its target while crawling is allowed; a lost target is simply looked for
// again.
#include "characters/character_move.h"

class BugBase;

class BugMove : public CharacterMove {
    ENGINE_COMPONENT(BugMove)
public:
    void Fields(engine::Archive& a) override;

    ::BugBase* BugBase();

    void MoveFront() override;
    void StopMove() override;
    void Initialize() override { enableMove = true; }
    void Destroy() override {}
    void Updating() override;

    bool EnableMove() const { return enableMove; }

private:
    engine::Ref<::BugBase> bugBase;
    bool updateCheck = false;
    bool enableMove = false;
};
