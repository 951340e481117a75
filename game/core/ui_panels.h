#pragma once
// Screens and popups by class. Each panel is copied once from its stored template,
// "Prefabs/UI/<Class>/<Class>", kept under the manager for the rest of the run, and shown or
// hidden through a stack whose top is the panel in front.
//
// The manager's object is the interface's root canvas (1080 × 1920 reference units): its panels
// are drawn in the order they stand on the stack, the front one last, over the level.
#include <algorithm>
#include <any>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/logs.h"
#include "core/panel.h"
#include "core/type_name.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/platform.h"
#include "engine/runtime.h"
#include "engine/serialize.h"
#include "engine/templates.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

// What becomes of the panel in front when another one is shown.
enum class ShowType {
    DissmissCurrent = 0,  // hidden and taken off the stack
    PauseCurrent = 1,     // hidden but left on the stack: hiding the new one brings it back
    KeepCurrent = 2,      // left open behind the new one
    Duplicate = 3,        // kept open, and a panel already open is shown again as a second copy
};

template <class T>
class UIPanels : public engine::Component {
public:
    using ShowType = ::ShowType;

    std::string PrefabResourcesPath = "Prefabs/UI/";

    // The manager in the scene, or a new one on an object of its own.
    static T* Instance() {
        engine::Runtime* runtime = GameState::Run();
        if (!runtime) return nullptr;
        engine::Ref<T>& instance = runtime->State().template Get<Slot>().instance;
        if (T* current = instance.Get()) return current;
        if (T* found = runtime->FindObjectOfType<T>()) {
            instance = found;
            return found;
        }
        engine::GameObject* object = runtime->CreateObject(TypeShortName<T>());
        T* made = object->AddComponent<T>();
        if (!instance.Get()) instance = made;  // an object made inactive never woke
        return instance.Get();
    }

    void Fields(engine::Archive& a) override { a.Field("PrefabResourcesPath", PrefabResourcesPath); }

    template <class P>
    P* GetPanel() {
        std::erase_if(panels, [](const engine::Ref<Panel>& p) { return !p; });
        for (const engine::Ref<Panel>& p : panels)
            if (std::string_view(p->TypeName()) == P::kTypeName)
                if (auto* found = dynamic_cast<P*>(p.Get())) return found;

        engine::Runtime& runtime = GetGameObject().GetRuntime();
        const std::string& name = TypeShortName<P>();
        engine::GameObject* stored = runtime.Templates().TryLoad(PrefabResourcesPath + name + "/" + name);
        if (!stored) {
            Logs::LogErrorFormat("[Menu] Can't find prefab at path Resources/{0}{1}/{2}", PrefabResourcesPath,
                                 name, name);
            return nullptr;
        }
        engine::GameObject* copy = runtime.Instantiate(*stored, &GetTransform());
        P* panel = copy ? copy->GetComponent<P>() : nullptr;
        if (!panel) {
            Logs::LogErrorFormat("[Menu] {0} is not assign", name);
            // A copy without its panel would only be made again on the next call.
            if (copy) runtime.Destroy(copy);
            return nullptr;
        }
        panels.emplace_back(panel);
        return panel;
    }

    template <class P>
    P* Show(const std::any& data = {}, ShowType showType = ShowType::DissmissCurrent) {
        PruneStack();
        P* panel = GetPanel<P>();
        if (!panel) return nullptr;
        if (Activing(panel)) {
            if (showType != ShowType::Duplicate) {
                panel->Show(data, false);
                return panel;
            }
            engine::GameObject* copy =
                GetGameObject().GetRuntime().Instantiate(panel->GetGameObject(), &GetTransform());
            panel = copy ? copy->GetComponent<P>() : nullptr;
            if (!panel) return nullptr;
        }
        if (Panel* current = Top()) {
            if (showType == ShowType::PauseCurrent) {
                current->Hide({});
            } else if (showType == ShowType::DissmissCurrent) {
                activing.pop_back();
                current->Hide({});
            }
        }
        panel->Show(data, false);
        activing.emplace_back(panel);
        // Drawn in stack order: a panel shown over another must not slip behind it because it
        // happened to be made first.
        engine::Transform& t = panel->GetTransform();
        if (t.Parent()) t.SetSiblingIndex(static_cast<int>(t.Parent()->ChildCount()) - 1);
        return panel;
    }

    // Only the panel in front can be hidden by class.
    template <class P>
    void Hide(const std::any& data = {}) {
        PruneStack();
        Panel* current = Top();
        if (!current) return;
        if (std::string_view(current->TypeName()) != P::kTypeName) {
            Logs::LogErrorFormat("[Menu] {0} is not in current activing!", TypeShortName<P>());
            return;
        }
        activing.pop_back();
        current->Hide(data);
        ShowTopAgain();
    }

    void HideAll() {
        std::vector<engine::Ref<Panel>> open;
        open.swap(activing);
        for (auto it = open.rbegin(); it != open.rend(); ++it)
            if (Panel* p = it->Get()) p->Hide({});
    }

    void Back() {
        PruneStack();
        Panel* current = Top();
        if (!current || !current->PhysicBackEnable()) return;
        activing.pop_back();
        current->Back();
        ShowTopAgain();
    }

    bool Activing(const Panel* panel) const {
        return panel && std::find(activing.begin(), activing.end(), panel) != activing.end();
    }

    // The open panels, the one in front last.
    std::vector<Panel*> ActivingPanels() const {
        std::vector<Panel*> out;
        for (const engine::Ref<Panel>& p : activing)
            if (Panel* live = p.Get()) out.push_back(live);
        return out;
    }

protected:
    void Awake() override {
        T* self = static_cast<T*>(this);
        engine::Ref<T>& instance = OwnSlot();
        T* current = instance.Get();
        if (current && current != self) {
            GetGameObject().GetRuntime().DestroyImmediate(&GetGameObject());
            return;
        }
        instance = self;
        GetGameObject().GetRuntime().DontDestroyOnLoad(&GetGameObject());
        AddCanvas(GetGameObject());
        FollowScreenShape();
        OnAwake();
    }
    virtual void OnAwake() {}

    void Update() override { FollowScreenShape(); }

    engine::ui::Canvas* GetCanvas() const {
        return GetGameObject().template GetComponent<engine::ui::Canvas>();
    }

    void OnDestroy() override {
        engine::Ref<T>& instance = OwnSlot();
        if (instance.Id() == Id()) instance.Reset();
    }

    bool IsInstance() const { return OwnSlot().Id() == Id(); }

private:
    static void AddCanvas(engine::GameObject& object) {
        if (object.GetComponent<engine::ui::Canvas>()) return;
        if (!object.GetComponent<engine::ui::RectTransform>())
            object.AddComponent<engine::ui::RectTransform>();
        object.AddComponent<engine::ui::Canvas>();
    }
    // A phone taller than the layout lets the top and bottom bars reach its edges; a window
    // wider than it (a desktop) keeps the screens in a portrait column over the level, as the
    // cameras frame the level to that column.
    void FollowScreenShape() {
        engine::ui::Canvas* canvas = GetCanvas();
        if (!canvas) return;
        const engine::Vec2 screen = GetGameObject().GetRuntime().GetBackend().GetRenderer().ScreenSize();
        const engine::Vec2 layout = canvas->referenceResolution;
        const bool taller = screen.x > 0 && screen.y * layout.x >= screen.x * layout.y;
        canvas->scaleMode =
            taller ? engine::ui::Canvas::ScaleMode::Expand : engine::ui::Canvas::ScaleMode::Fit;
    }

    Panel* Top() const { return activing.empty() ? nullptr : activing.back().Get(); }
    // A panel destroyed behind the manager's back simply drops out of the stack.
    void PruneStack() {
        std::erase_if(activing, [](const engine::Ref<Panel>& p) { return !p; });
    }
    // Brings back a panel that a PauseCurrent showing had hidden.
    void ShowTopAgain() {
        PruneStack();
        if (Panel* top = Top()) top->Show({}, false);
    }

    std::vector<engine::Ref<Panel>> panels;
    std::vector<engine::Ref<Panel>> activing;

    struct Slot {
        engine::Ref<T> instance;
    };
    engine::Ref<T>& OwnSlot() const {
        return GetGameObject().GetRuntime().State().template Get<Slot>().instance;
    }
};
