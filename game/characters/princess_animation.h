#pragma once
// The princess's looks: waiting, her fall, and the rescue that turns into a celebration.
#include <string>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/skeleton.h"

class PrincessAnimation : public engine::Component {
    ENGINE_COMPONENT(PrincessAnimation)
public:
    // From the rescue to the celebration loop.
    static constexpr float RescueTime = 0.8333f;

    void Fields(engine::Archive& a) override;

    void PlayIdle();
    void PlayDead();
    void PlayLose();
    void PlayWin();
    void PlayRescure();

    std::string CurrentAnimation() const;

    std::string idleAnim, loseAnim, winAnim, rescureAnim;

private:
    void Play(const std::string& name, bool loop);
    engine::Ref<engine::SkeletonAnimation> skeletonAnim;
};
