#pragma once
// One tile of the level select: the level's number over a played, current or locked face.
#include <functional>
#include <memory>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/serialize.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui
class DataSelectLevel;

class ItemCellView : public engine::Component {
    ENGINE_COMPONENT(ItemCellView)
public:
    enum class Look { Empty, Played, Current, Locked };

    void Fields(engine::Archive& a) override;

    // data may be null (a tile past the last level): the tile shows nothing.
    void SetData(int dataIndex, const std::shared_ptr<DataSelectLevel>& data,
                 std::function<void(ItemCellView&)> selected);
    // The tile's tap.
    void OnSelected();
    // The bound entry was chosen, or another one was.
    void SelectedChanged(bool selected);

    int DataIndex() const { return dataIndex; }
    int LevelInt() const { return levelInt; }
    Look Shown() const { return look; }
    std::shared_ptr<DataSelectLevel> Data() const { return _data.lock(); }

    // How a level's tile looks: L the level, U the unlocked level, P the last one picked (−1: none).
    static Look LookFor(int level, int unlocked, int picked);

protected:
    void OnDestroy() override;

private:
    engine::Ref<engine::ui::Text> levelTxt;
    engine::Ref<engine::ui::Image> unlockImg;
    engine::Ref<engine::ui::Image> currentImg;
    engine::Ref<engine::ui::Image> lockImg;
    engine::Ref<engine::ui::Button> btnItem;
    engine::Ref<engine::GameObject> container;

    int levelInt = -1;
    int dataIndex = -1;
    Look look = Look::Empty;
    std::function<void(ItemCellView&)> selected;
    std::weak_ptr<DataSelectLevel> _data;  // the list owns its entries
};
