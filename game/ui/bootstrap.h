#pragma once
// The game scene's start-up: switches the diagnostic log on, asks for the frame rate, warms up
// the registry (sized to the levels that ship) and the countdowns, loads the saved records,
// counts today's launch and builds the gift list. It runs when the component is created, before
// any other component of the game scene starts, so everything after it finds the profile
// loaded. The game scene is reloaded every few levels: a boot after the first of a run only
// warms the registry up again.
#include "engine/component.h"
#include "engine/serialize.h"

class ResourcesData;

class Bootstrap : public engine::Component {
    ENGINE_COMPONENT(Bootstrap)
public:
    void Fields(engine::Archive& a) override { a.Field("targetFPS", targetFPS); }

    // The boot sequence itself; the component runs it once when it is created.
    void Boot();

    // Puts every gift already reached but neither owned nor listed on the list of gifts to
    // claim; nothing in the game calls it.
    static void UpdateListGift();

    // The frame rate the last boot asked for. The frame loop is a steady 60 Hz whatever is
    // asked, so this only records the request.
    static int RequestedFrameRate();

protected:
    void Awake() override;

private:
    void CountShippedLevels(ResourcesData& resources);

    int targetFPS = 60;
};
