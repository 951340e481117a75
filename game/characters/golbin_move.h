#pragma once
// The goblin's walk: at its target while walking is allowed. A meeting stops it until one of
// its own attacks is over.
#include "characters/character_move.h"

class GolbinBase;

class GolbinMove : public CharacterMove {
    ENGINE_COMPONENT(GolbinMove)
public:
    void Fields(engine::Archive& a) override;

    ::GolbinBase* GolbinBase();

    void MoveFront() override;
    void StopMove() override;
    void Initialize() override { enableMove = true; }
    void Destroy() override {}
    void Updating() override;

    bool EnableMove() const { return enableMove; }
    void SetEnableMove(bool value) { enableMove = value; }
    bool WasMove() const { return wasMove; }

private:
    engine::Ref<::GolbinBase> golbinBase;
    bool updateCheck = false;
    bool wasMove = false;
    bool enableMove = false;
};
