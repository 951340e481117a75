#pragma once
// The no-connection strip laid over a popup: "watch" tries again, "later" gives up for now.
// The popup that opens it says what each does.
#include <functional>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/serialize.h"

namespace engine::ui {
class Button;
}

class NoInternetPanel : public engine::Component {
    ENGINE_COMPONENT(NoInternetPanel)
public:
    void Fields(engine::Archive& a) override;

    void Open(std::function<void()> getReward, std::function<void()> watchLater);
    void Close();
    // Takes both buttons' handlers away.
    void ClearBtn();

private:
    engine::Ref<engine::ui::Button> btnWatchVideo;
    engine::Ref<engine::ui::Button> btnWatchLater;
    std::function<void()> watch;  // kept with the layout's callbacks; nothing reads them
    std::function<void()> later;
};
