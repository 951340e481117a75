/*
 * Turns the hero's actions into skeleton animations on track 0 and records the kind in anim.
 * PlayMove and PlayIdle consult that kind before they start anything, while the other Play methods
 * take over at once. Follow-up steps come in two ways: the attack callback waits for an event
 * inside the animation, and the rest run on game-time timers. Start has to run before an attack
 * can land, because it hooks up that event.
 */
#include "characters/hero_animation.h"

#include "core/animation_helper.h"
#include "core/logs.h"
#include "data/saver_data.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "level/resources_data.h"

void HeroAnimation::Fields(engine::Archive& a) {
    a.Field("skeletonAnim", skeletonAnim);
    a.Field("attackAnim", attackAnim);
    a.Field("attackEvent", attackEvent);
    a.Field("moveAnim", moveAnim);
    a.Field("preMoveAnim", preMoveAnim);
    a.Field("moveSwordAnim", moveSwordAnim);
    a.Field("idleAnim", idleAnim);
    a.Field("idleSwordAnim", idleSwordAnim);
    a.Field("pickUpAnim", pickUpAnim);
    a.Field("pickUpGoldAnim", pickUpGoldAnim);
    a.Field("jumpAnim", jumpAnim);
    a.Field("jumpSwordAnim", jumpSwordAnim);
    a.Field("jumpEndAnim", jumpEndAnim);
    a.Field("jumpEndSwordAnim", jumpEndSwordAnim);
    a.Field("loseAnim", loseAnim);
    a.Field("deadMagma", deadMagma);
    a.Field("loseTarget", loseTarget);
    a.Field("loseTargetIdle", loseTargetIdle);
    a.Field("winAnim", winAnim);
    a.Field("winSwordAnim", winSwordAnim);
    a.Field("rescureAnim", rescureAnim);
    a.Field("rescureSwordAnim", rescureSwordAnim);
}

void HeroAnimation::Start() {
    engine::Ref<HeroAnimation> self(this);
    // Registered once for all swings: the handler looks up onAttack when the event fires, so it
    // finds the callback of the latest PlayAttack.
    Helper::AnimationHelper::AddEvent(State(), attackEvent, [self] {
        // The callback is copied before the call because it may start the next swing, and
        // PlayAttack would then replace onAttack while it is still running.
        if (HeroAnimation* me = self.Get())
            if (auto call = me->onAttack) call();
    });
    ChangeColorMat(engine::Color::White());
    anim = TypeAnim::None;
    // When the hero data or the skin is missing, animSkin stays empty.
    if (const HeroesHardData* heroes = ResourcesData::Instance()->Heroes())
        if (const SkinInfo* skin =
                heroes->GetSkinDataHero(SaverData::CurrentHeroSelect(), SaverData::CurrentSkinHeroSelect()))
            animSkin = skin->spineKey;
}

void HeroAnimation::OnDestroy() {
    ChangeColorMat(engine::Color::White());
}

engine::AnimationState* HeroAnimation::State() const {
    engine::SkeletonAnimation* skeleton = skeletonAnim.Get();
    return skeleton ? skeleton->State() : nullptr;
}

std::string HeroAnimation::CurrentAnimation() const {
    engine::AnimationState* state = State();
    engine::TrackEntry* entry = state ? state->GetCurrent(0) : nullptr;
    return entry ? entry->animationName : std::string{};
}

void HeroAnimation::Play(const std::string& name, bool loop) {
    Helper::AnimationHelper::PlayAnimation(State(), 0, name, loop);
}

const std::string& HeroAnimation::Pick(const std::vector<std::string>& names) {
    // The result is a reference, so the empty fallback has to outlive the call.
    static const std::string none;
    if (names.empty()) return none;
    return names[GetGameObject().GetRuntime().Rng().Range(0, static_cast<int>(names.size()))];
}

// The wait is the animation's own duration, measured by a timer and not by the track, so another
// animation cutting in does not bring the action forward. An unknown name gives a length of 0, and
// the action is still scheduled.
void HeroAnimation::After(const std::string& name, std::function<void()> action) {
    if (!action) return;
    engine::AnimationState* state = State();
    const engine::SkeletonData* data = state ? state->Data() : nullptr;
    const engine::AnimationData* animation = data ? data->FindAnimation(name) : nullptr;
    const float length = animation ? animation->duration : 0;
    GetGameObject().GetRuntime().GetScheduler().Delay(length, std::move(action), engine::TimeKind::Game,
                                                      this);
}

void HeroAnimation::ChangeColorMat(engine::Color colorChanged) {
    if (engine::SkeletonAnimation* skeleton = skeletonAnim.Get()) skeleton->SetTint(colorChanged);
}

void HeroAnimation::PlayAttack(std::function<void()> callback) {
    // A callback whose swing has not landed yet is replaced here and will not be called.
    onAttack = std::move(callback);
    anim = TypeAnim::Attack;
    Play(attackAnim, false);
}

void HeroAnimation::PlayMove(bool withSword) {
    // Keeps the loop from starting over when walking is requested again and again.
    if (anim == TypeAnim::Move) return;
    anim = TypeAnim::Move;
    if (!withSword) {
        Play(moveAnim, true);
        return;
    }
    // The first part loops too, so the hero does not freeze if the timer comes a little after its
    // end.
    Play(preMoveAnim, true);
    GetGameObject().GetRuntime().GetScheduler().Delay(
        PreMoveTime,
        [this] {
            // If he jumped, struck or fell during those 0.6 seconds, the kind has changed and the
            // sword walk must not cut in.
            if (anim == TypeAnim::Move) Play(Pick(moveSwordAnim), true);
        },
        engine::TimeKind::Game, this);
}

void HeroAnimation::PlayIdle(bool withSword, bool isIgnorePickState) {
    if (anim == TypeAnim::Idle) return;
    // The kind stays PickUp after the animation has ended, so whoever finishes a pick-up has to
    // pass true to get him back to idle.
    if (anim == TypeAnim::PickUp && !isIgnorePickState) return;
    anim = TypeAnim::Idle;
    if (withSword)
        Play(Pick(idleSwordAnim), true);
    else
        Play(idleAnim, true);
}

void HeroAnimation::PlayPickUp(std::function<void()> action) {
    anim = TypeAnim::PickUp;
    Play(pickUpAnim, false);
    After(pickUpAnim, std::move(action));
}

void HeroAnimation::PlayPickUpGold(std::function<void()> action) {
    anim = TypeAnim::PickUp;
    Play(pickUpGoldAnim, false);
    After(pickUpGoldAnim, std::move(action));
}

void HeroAnimation::PlayJump(bool withSword) {
    anim = TypeAnim::Jump;
    Play(withSword ? jumpSwordAnim : jumpAnim, false);
}

void HeroAnimation::PlayDead() {
    anim = TypeAnim::Lose;
    Play(loseAnim, false);
}

void HeroAnimation::PlayDeadMagma() {
    anim = TypeAnim::Lose;
    // The black tint stays until ChangeColorMat is called again, as OnDestroy does with white.
    ChangeColorMat(engine::Color::Black());
    Play(deadMagma, false);
}

void HeroAnimation::PlayLose() {
    anim = TypeAnim::Lose;
    Play(loseTarget, false);
    // The fall plays once, then the looping pose takes over after 0.667 seconds.
    GetGameObject().GetRuntime().GetScheduler().Delay(
        LoseIdleDelay, [this] { Play(loseTargetIdle, true); }, engine::TimeKind::Game, this);
}

void HeroAnimation::PlayWin(bool withSword) {
    anim = TypeAnim::Win;
    // Built from the selected skin, so each skin celebrates its own way.
    std::string name = "Win/" + animSkin + "_Win";
    // With a skin key of "A" the name is "Win/A_Win", and "Win/A_Win_Sword" when he is armed.
    if (withSword) name += "_Sword";
    Logs::Log("Anim win:" + name);
    Play(name, true);
    // Kept in the fields as well, so the getters report the new place even without a skeleton.
    sortingLayer = WinSortingLayer;
    sortingOrder = WinSortingOrder;
    // The celebration is drawn in front of the chest he stands by.
    if (engine::SkeletonAnimation* skeleton = skeletonAnim.Get()) {
        skeleton->sortingLayer = sortingLayer;
        skeleton->sortingOrder = sortingOrder;
    }
}

void HeroAnimation::PlayRescure(bool withSword) {
    anim = TypeAnim::Win;
    Play(withSword ? rescureSwordAnim : rescureAnim, true);
}
