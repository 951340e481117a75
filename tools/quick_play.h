#pragma once
// Plain `pinfall` until the game's screens exist: straight into the frontier level, with keys
// to play it again (R), go to the next (N) or previous (P) level and quit (Esc), and a small
// help line that says so and tells how the level went.
#include <functional>
#include <string>

#include "core/event_key.h"
#include "engine/component.h"
#include "engine/drawable.h"

class QuickPlay : public engine::Component, public engine::Drawable {
    ENGINE_COMPONENT(QuickPlay)
public:
    explicit QuickPlay(std::function<void()> quit = {}) : quit(std::move(quit)) {}

    // The frontier level, as the home screen's play button would load it.
    void PlayFrontier();
    void Restart();
    void Next();
    void Previous();

    void Draw(engine::Renderer& r) override;
    std::string_view SortingLayer() const override { return "UI"; }
    // The line at the foot of the window.
    std::string HelpLine() const;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnEnd(const EventKey::EndGame& e);
    void OnStart(const EventKey::StartNewLevel& e);
    std::function<void()> quit;
    int shipped = 0;  // levels with a file, counted once
    enum class Outcome { Playing, Won, Lost } outcome = Outcome::Playing;
    bool listening = false;
};
