/*
 * Hands the component types listed here to the registry it is given, one call per type, so a type
 * left off the list is not registered by this function.
 */
#include "engine/registry.h"
#include "engine/ui/ui.h"

namespace engine::ui {

void RegisterUiComponents(ComponentRegistry& registry) {
    registry.Register<Canvas>();
    registry.Register<RectTransform>();
    registry.Register<CanvasGroup>();
    registry.Register<Image>();
    registry.Register<Text>();
    registry.Register<Button>();
    registry.Register<Toggle>();
    registry.Register<Slider>();
    registry.Register<InputField>();
    registry.Register<HorizontalLayoutGroup>();
    registry.Register<VerticalLayoutGroup>();
    registry.Register<GridLayoutGroup>();
    registry.Register<RectMask>();
    registry.Register<RecyclingListView>();
}

}  // namespace engine::ui
