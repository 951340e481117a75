#pragma once
// Small things every screen of this folder does with the parts its layout names: switch one on
// or off, write a text, hook a button, and close a popup through the panel manager.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/game_state.h"
#include "core/panel.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/localization.h"
#include "engine/ui/text.h"
#include "ui/ui_manager_system.h"

namespace panel_parts {

// A manager that is there, without making one: screens shown on their own (in tests, in tools)
// must not bring the level flow into being by asking after it.
template <class T>
T* Existing() {
    engine::Runtime* run = GameState::Run();
    return run ? run->FindObjectOfType<T>(true) : nullptr;
}

inline void Show(const engine::Ref<engine::GameObject>& part, bool shown) {
    if (engine::GameObject* g = part.Get()) g->SetActive(shown);
}

template <class C>
void ShowObjectOf(const engine::Ref<C>& part, bool shown) {
    if (C* c = part.Get()) c->GetGameObject().SetActive(shown);
}

inline void SetText(const engine::Ref<engine::ui::Text>& text, std::string value) {
    if (engine::ui::Text* t = text.Get()) {
        t->term.clear();
        t->SetText(std::move(value));
    }
}

// The translation of a term in the run the component belongs to.
inline std::string Localized(const engine::Component& owner, std::string_view term) {
    return engine::ui::Localization::Of(owner.GetGameObject().GetRuntime()).Get(term);
}

// A tap does nothing while the screens are locked (a result or an advert break in progress).
inline void OnTap(const engine::Ref<engine::ui::Button>& button, std::function<void()> action) {
    engine::ui::Button* b = button.Get();
    if (!b) return;
    b->OnClick().AddListener([action = std::move(action)] {
        if (UIManagerSystem::IsLock()) return;
        action();
    });
}

// Taps that must be heard even while the screens are locked (a popup over a locked result).
inline void OnTapAlways(const engine::Ref<engine::ui::Button>& button, std::function<void()> action) {
    if (engine::ui::Button* b = button.Get()) b->OnClick().AddListener(std::move(action));
}

inline void ClearTaps(const engine::Ref<engine::ui::Button>& button) {
    if (engine::ui::Button* b = button.Get()) b->OnClick().RemoveAllListeners();
}

// Only the panel in front can be hidden through the manager; one further back, or shown
// without it, hides itself.
template <class P>
void Close(P& panel) {
    UIManagerSystem* ui = UIManagerSystem::Instance();
    const std::vector<Panel*> open = ui ? ui->ActivingPanels() : std::vector<Panel*>{};
    if (!open.empty() && open.back() == &panel) {
        ui->template Hide<P>();
    } else {
        panel.Hide({});
    }
}

}  // namespace panel_parts
