#pragma once
// The HUD's bottom bar: the hearts and the button that skips the level for a video. The first
// bar started is the one the advertising service hands the skip reward to.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

class IngameBottomPanel : public engine::Component {
    ENGINE_COMPONENT(IngameBottomPanel)
public:
    static constexpr int SkipTag = 1;
    static constexpr float SkipRewardDelay = 0.5f;
    static constexpr float ResumeDelay = 0.2f;

    static IngameBottomPanel* Instance();

    void Fields(engine::Archive& a) override;

    void SetHeart();
    // The skip button is there while a later level exists.
    void SetActiveVideo();
    // Asks for the video that skips the level.
    void SkipLevel();
    // The video was watched: on to the next level.
    void SkipReward();

    const std::vector<engine::Ref<engine::ui::Image>>& Hearts() const { return hearts; }
    engine::ui::Button* BtnSkip() const { return btnSkip.Get(); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    std::string emptyHeart;
    std::string heart;
    std::vector<engine::Ref<engine::ui::Image>> hearts;
    engine::Ref<engine::ui::Button> btnSkip;
};
