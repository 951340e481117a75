#pragma once
// Plays the hero's animations and remembers which kind is on show, so that asking again for the
// kind already showing costs nothing and an idle request from the walking code never cuts a
// pick-up short.
#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/scheduler.h"
#include "engine/skeleton.h"

class HeroAnimation : public engine::Component {
    ENGINE_COMPONENT(HeroAnimation)
public:
    enum class TypeAnim { None = 0, Idle = 1, Attack = 2, Move = 3, PickUp = 4, Jump = 5, Lose = 6, Win = 7 };

    // The sword walk takes over from its first part after this long.
    static constexpr float PreMoveTime = 0.6f;
    static constexpr float LoseIdleDelay = 0.667f;
    // Where the winning hero is drawn: in front of the whole level.
    static constexpr const char* WinSortingLayer = "Chest";
    static constexpr int WinSortingOrder = 100;

    void Fields(engine::Archive& a) override;

    void ChangeColorMat(engine::Color colorChanged);
    void PlayAttack(std::function<void()> onAttack);
    void PlayMove(bool withSword);
    void StopMove() {}
    void PlayIdle(bool withSword, bool isIgnorePickState);
    void PlayPickUp(std::function<void()> action);
    void PlayPickUpGold(std::function<void()> action);
    void PlayJump(bool withSword);
    void PlayDead();
    void PlayDeadMagma();
    void PlayLose();
    void PlayWin(bool withSword);
    void PlayRescure(bool withSword);

    TypeAnim Anim() const { return anim; }
    const std::string& AnimSkin() const { return animSkin; }
    engine::SkeletonAnimation* SkeletonAnim() const { return skeletonAnim.Get(); }
    // The animation on track 0, or empty.
    std::string CurrentAnimation() const;
    const std::string& SortingLayer() const { return sortingLayer; }
    int SortingOrder() const { return sortingOrder; }

    // The names, as the scene sets them.
    std::string attackAnim, attackEvent, moveAnim, preMoveAnim, idleAnim, pickUpAnim, pickUpGoldAnim;
    std::vector<std::string> moveSwordAnim, idleSwordAnim;
    std::string jumpAnim, jumpSwordAnim, jumpEndAnim, jumpEndSwordAnim;
    std::string loseAnim, deadMagma, loseTarget, loseTargetIdle;
    std::string winAnim, winSwordAnim, rescureAnim, rescureSwordAnim;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::AnimationState* State() const;
    void Play(const std::string& name, bool loop);
    // One of the names, drawn with the run's generator.
    const std::string& Pick(const std::vector<std::string>& names);
    // Calls action once the named animation has played its full length.
    void After(const std::string& name, std::function<void()> action);

    engine::Ref<engine::SkeletonAnimation> skeletonAnim;
    std::function<void()> onAttack;
    TypeAnim anim = TypeAnim::None;
    std::string animSkin;
    std::string sortingLayer;
    int sortingOrder = 0;
};
