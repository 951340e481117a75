#pragma once
// The full-screen fade between scenes: it covers the screen, calls back (a scene load, say), and
// uncovers it. Copied from its template on first use and kept across scenes.
#include <functional>

#include "core/singleton_resources.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/ui/image.h"

class Transition : public SingletonResourcesAlive<Transition> {
    ENGINE_COMPONENT(Transition)
public:
    enum class TransitionType { Transition = 0, Enter = 1, Exit = 2 };

    void Fields(engine::Archive& a) override;

    // Dropped while another transition runs. The enter callback runs once the screen is covered,
    // the exit callback once it is clear again; each phase waits its delay first.
    void StartTransition(std::function<void()> transitionEnterCallback,
                         std::function<void()> transitionExitCallback, float enterDelayTime,
                         float exitDelayTime);

    bool Running() const { return transitionRunning; }
    engine::ui::Image* Background() const { return background.Get(); }
    float FadeDuration() const { return fadeDuration; }

protected:
    void OnAwake() override;

private:
    void Exit(std::function<void()> exitCallback, float exitDelayTime);

    engine::Color maskColor = engine::Color{0, 0, 0, 1};
    float fadeDuration = 0.3f;
    engine::Ref<engine::ui::Image> background;
    bool transitionRunning = false;
};

// What scene code calls: the transition singleton's StartTransition.
namespace MonoBehaviorExtension {
void DoTransition(std::function<void()> transitionEnterCallback,
                  std::function<void()> transitionExitCallback = {}, float enterDelayTime = 0,
                  float exitDelayTime = 0);
}
