#pragma once
// Pieces that carry a screen's backdrop past the sides of its layout, for a window wider than
// the layout: shown only while there is room beside it, so a phone never draws them off screen.
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/object.h"

class LetterboxSides : public engine::Component {
    ENGINE_COMPONENT(LetterboxSides)
public:
    void Fields(engine::Archive& a) override { a.Field("sides", sides); }

    // Whether the window shows anything beside the layout now.
    bool RoomBeside() const;

protected:
    void OnEnable() override { Follow(); }
    void LateUpdate() override { Follow(); }

private:
    void Follow();

    std::vector<engine::Ref<engine::GameObject>> sides;
};
