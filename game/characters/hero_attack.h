#pragma once
// The hero's fight. Enemies that reach him while he swings are queued and cut down one after
// the other, each when the swing before has landed.
#include <functional>
#include <string>
#include <vector>

#include "characters/character_attack.h"

class HeroBase;

class HeroAttack : public CharacterAttack {
    ENGINE_COMPONENT(HeroAttack)
public:
    // After the last swing he keeps his guard up this long before standing easy.
    static constexpr float EndAttackWait = 0.8f;

    ::HeroBase* HeroBase();

    void Attacking(::CharacterBase* opponent) override;
    void EndAttack() override;
    void Initialize() override;
    void Destroy() override {}
    void Updating() override {}

    // `from` names the caller when tracing; it changes nothing.
    void RunAttack(const std::string& from);
    void AddSword() {}

    size_t QueuedAttacks() const { return listAttack.size(); }
    bool AttackRunning() const { return attacking; }

private:
    std::vector<std::function<void()>> listAttack;
    bool attacking = false;
    engine::Ref<::HeroBase> heroBase;
};
