#include "engine/templates.h"

#include "asset_path.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <utility>

#include "engine/game_object.h"
#include "engine/layers.h"
#include "engine/log.h"
#include "engine/registry.h"
#include "engine/runtime.h"
#include "json_archive.h"

namespace engine {

namespace fs = std::filesystem;

struct StoredTemplate {
    GameObject* root = nullptr;
    std::vector<std::unique_ptr<GameObject>> objects;  // root and every child
};

namespace {

// A fault logs as its own line, except a missing or forbidden file: those keep the words the
// log has always used for them.
void Report(AssetFaults* faults, AssetFault fault, bool log, const std::string& logLine = {}) {
    if (log) Log::Error("[Assets] " + (logLine.empty() ? fault.Line() : logLine));
    if (faults) faults->push_back(std::move(fault));
}

}  // namespace

OwnedTemplate::OwnedTemplate(TemplateStore& store, std::unique_ptr<StoredTemplate> stored)
    : store(&store), stored(std::move(stored)) {
    ++this->store->owned;
}

OwnedTemplate::OwnedTemplate(OwnedTemplate&& other) noexcept
    : store(std::exchange(other.store, nullptr)), stored(std::move(other.stored)) {}

OwnedTemplate& OwnedTemplate::operator=(OwnedTemplate&& other) noexcept {
    if (this != &other) {
        Reset();
        store = std::exchange(other.store, nullptr);
        stored = std::move(other.stored);
    }
    return *this;
}

OwnedTemplate::~OwnedTemplate() {
    Reset();
}

GameObject* OwnedTemplate::Get() const {
    return stored ? stored->root : nullptr;
}

void OwnedTemplate::Reset() {
    if (!stored) return;
    stored.reset();
    --store->owned;
    store = nullptr;
}

TemplateStore::TemplateStore(Runtime& runtime, std::string assetsRoot)
    : runtime(runtime), root(std::move(assetsRoot)) {}
TemplateStore::~TemplateStore() = default;

void TemplateStore::Clear() {
    cache.clear();
}

bool TemplateStore::Unload(std::string_view path) {
    auto it = cache.find(path);
    if (it == cache.end()) return false;
    cache.erase(it);
    return true;
}

std::optional<std::string> TemplateStore::Resolve(std::string_view path) const {
    return AssetFile(root, path, ".json");
}

bool TemplateStore::Exists(std::string_view path) const {
    auto file = Resolve(path);
    std::error_code ec;
    return file && fs::is_regular_file(*file, ec);
}

std::optional<std::string> TemplateStore::ReadText(std::string_view path, AssetFaults* faults) const {
    const std::string name(path);
    auto file = Resolve(path);
    if (!file) {
        Report(faults, {name, {}, "asset path not allowed"}, true, "Asset path not allowed: " + name);
        return std::nullopt;
    }
    std::ifstream in(*file, std::ios::binary);
    if (!in) {
        Report(faults, {name + ".json", {}, "missing file"}, true, "Missing asset: " + name + ".json");
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

GameObject* TemplateStore::Load(std::string_view path, AssetFaults* faults) {
    return LoadImpl(path, true, faults);
}
GameObject* TemplateStore::TryLoad(std::string_view path, AssetFaults* faults) {
    return LoadImpl(path, false, faults);
}

// Builds one template file into the objects of one stored template.
class TemplateStore::Builder {
public:
    Builder(Runtime& rt, TemplateStore& store, std::string source,
            std::vector<std::unique_ptr<GameObject>>& owned)
        : rt(rt), store(store), source(std::move(source)), owned(owned) {}

    GameObject* Build(const Json& j) {
        GameObject* r = Object(j, "", nullptr);
        if (!r || !faults.empty()) return nullptr;
        top = r;
        for (auto& p : pendingRefs) ResolveRefs(p);
        return faults.empty() ? r : nullptr;
    }
    AssetFaults faults;

private:
    struct PendingRefs {
        Component* component;
        const Json* node;
        std::string path;
    };

    GameObject* Adopt(std::unique_ptr<GameObject> o) {
        GameObject* raw = o.get();
        owned.push_back(std::move(o));
        return raw;
    }

    void Fault(const std::string& path, std::string what) {
        faults.push_back({source, path.empty() ? std::string("(root)") : path, std::move(what)});
    }
    void Take(const JsonReadArchive& a) {
        for (const AssetFault& f : a.Faults()) faults.push_back({source, f.jsonPath, f.what});
    }

    static std::string Join(const std::string& path, const std::string& key) {
        return path.empty() ? key : path + "." + key;
    }

    GameObject* Object(const Json& j, const std::string& path, GameObject* parent) {
        if (!j.is_object()) {
            Fault(path, "expected an object, got " + DescribeType(j));
            return nullptr;
        }
        static const std::set<std::string> known = {"name",     "tag",      "layer", "active",
                                                    "position", "rotation", "scale", "components",
                                                    "children", "template"};
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!known.count(it.key())) Fault(Join(path, it.key()), "unknown field");

        GameObject* o = nullptr;
        std::vector<Component*> inherited;
        if (auto t = j.find("template"); t != j.end()) {
            if (!t->is_string()) {
                Fault(Join(path, "template"), "expected a string, got " + DescribeType(*t));
                return nullptr;
            }
            AssetFaults inner;
            GameObject* base = store.Load(t->get<std::string>(), &inner);
            if (!base) {
                Fault(Join(path, "template"),
                      "cannot load template '" + t->get<std::string>() + "'" +
                          (inner.empty() ? std::string() : " (" + inner.front().Line() + ")"));
                return nullptr;
            }
            o = TemplateStore::Clone(rt, *base, [this](std::unique_ptr<GameObject> g) {
                MarkTemplate(*g);
                return Adopt(std::move(g));
            });
            if (!o) {
                Fault(Join(path, "template"), "cannot copy template '" + t->get<std::string>() + "'");
                return nullptr;
            }
            for (auto& c : o->Components()) inherited.push_back(c.get());
        } else {
            auto g = std::make_unique<GameObject>(rt, "GameObject");
            MarkTemplate(*g);
            o = Adopt(std::move(g));
        }
        if (parent) o->GetTransform().SetParent(&parent->GetTransform(), false);

        Str(j, path, "name", [&](const std::string& v) { o->SetName(v); });
        Str(j, path, "tag", [&](const std::string& v) { o->SetTag(v); });
        if (auto l = j.find("layer"); l != j.end()) {
            if (l->is_string()) {
                int n = LayerFromName(l->get<std::string>());
                if (n < 0)
                    Fault(Join(path, "layer"), "unknown layer '" + l->get<std::string>() + "'");
                else
                    o->SetLayer(n);
            } else if (l->is_number_integer() && l->get<int>() >= 0 && l->get<int>() < kLayerCount) {
                o->SetLayer(l->get<int>());
            } else {
                Fault(Join(path, "layer"), "expected a layer name or a number 0-31, got " + l->dump());
            }
        }
        if (auto a = j.find("active"); a != j.end()) {
            if (a->is_boolean())
                o->SetActive(a->get<bool>());
            else
                Fault(Join(path, "active"), "expected true or false, got " + DescribeType(*a));
        }
        Transform& tr = o->GetTransform();
        Vector(j, path, "position", [&](Vec3 v) { tr.SetLocalPosition(v); });
        Vector(j, path, "rotation", [&](Vec3 v) { tr.SetLocalEulerAngles(v); });
        Vector(j, path, "scale", [&](Vec3 v) { tr.SetLocalScale(v); });

        if (auto cs = j.find("components"); cs != j.end()) {
            if (!cs->is_array()) {
                Fault(Join(path, "components"), "expected a list, got " + DescribeType(*cs));
            } else {
                for (size_t i = 0; i < cs->size(); ++i)
                    ComponentEntry((*cs)[i],
                                   path + (path.empty() ? "" : ".") + "components[" + std::to_string(i) + "]",
                                   *o, inherited);
            }
        }
        if (auto ch = j.find("children"); ch != j.end()) {
            if (!ch->is_array()) {
                Fault(Join(path, "children"), "expected a list, got " + DescribeType(*ch));
            } else {
                for (size_t i = 0; i < ch->size(); ++i)
                    Object((*ch)[i], path + (path.empty() ? "" : ".") + "children[" + std::to_string(i) + "]",
                           o);
            }
        }
        return o;
    }

    void ComponentEntry(const Json& j, const std::string& path, GameObject& o,
                        std::vector<Component*>& inherited) {
        if (!j.is_object()) {
            Fault(path, "expected an object, got " + DescribeType(j));
            return;
        }
        auto t = j.find("type");
        if (t == j.end() || !t->is_string()) {
            Fault(Join(path, "type"), "expected the component's class name");
            return;
        }
        const std::string type = t->get<std::string>();
        Component* c = nullptr;
        // An entry for a class the copied template already has changes that component's fields.
        for (auto it = inherited.begin(); it != inherited.end(); ++it)
            if (type == (*it)->TypeName()) {
                c = *it;
                inherited.erase(it);
                break;
            }
        if (!c) {
            if (!rt.Registry().Known(type)) {
                Fault(Join(path, "type"), "unknown component '" + type + "'");
                return;
            }
            c = o.AddComponent(type);
        }
        if (auto e = j.find("enabled"); e != j.end()) {
            if (e->is_boolean())
                c->SetEnabled(e->get<bool>());
            else
                Fault(Join(path, "enabled"), "expected true or false, got " + DescribeType(*e));
        }
        JsonReadArchive a(j, JsonReadArchive::Mode::Values, true, path);
        a.Ignore("type");
        a.Ignore("enabled");
        c->Fields(a);
        a.Finish();
        Take(a);
        pendingRefs.push_back({c, &j, path});
    }

    void ResolveRefs(PendingRefs& p) {
        JsonReadArchive a(*p.node, JsonReadArchive::Mode::Refs, false, p.path);
        a.SetResolver([this](const Json& v, Archive::Accepts accepts, std::string* error) -> ObjectId {
            if (!v.is_string()) {
                *error = "expected a path to an object, got " + DescribeType(v);
                return {};
            }
            std::string s = v.get<std::string>();
            if (s.empty()) return {};
            GameObject* target = nullptr;
            if (s[0] == '@') {
                target = store.Load(s.substr(1));
                if (!target) {
                    *error = "cannot load template '" + s.substr(1) + "'";
                    return {};
                }
            } else {
                Transform* t = top->GetTransform().Find(s);
                if (!t) {
                    *error = "no object at '" + s + "' in this template";
                    return {};
                }
                target = &t->Owner();
            }
            if (accepts(target)) return target->Id();
            for (auto& c : target->Components())
                if (accepts(c.get())) return c->Id();
            *error = "the object at '" + s + "' has no component of the wanted type";
            return {};
        });
        p.component->Fields(a);
        Take(a);
    }

    void Str(const Json& j, const std::string& path, const char* key,
             const std::function<void(const std::string&)>& set) {
        auto it = j.find(key);
        if (it == j.end()) return;
        if (it->is_string())
            set(it->get<std::string>());
        else
            Fault(Join(path, key), "expected a string, got " + DescribeType(*it));
    }

    void Vector(const Json& j, const std::string& path, const char* key,
                const std::function<void(Vec3)>& set) {
        auto it = j.find(key);
        if (it == j.end()) return;
        bool ok = it->is_array() && (it->size() == 2 || it->size() == 3);
        if (ok)
            for (auto& e : *it) ok = ok && e.is_number();
        if (!ok) {
            Fault(Join(path, key), "expected 2 or 3 numbers, got " + it->dump());
            return;
        }
        set({(*it)[0].get<float>(), (*it)[1].get<float>(), it->size() == 3 ? (*it)[2].get<float>() : 0.0f});
    }

    static void MarkTemplate(GameObject& g) { TemplateStore::SetTemplateFlag(g); }

    Runtime& rt;
    TemplateStore& store;
    std::string source;
    std::vector<std::unique_ptr<GameObject>>& owned;
    std::vector<PendingRefs> pendingRefs;
    GameObject* top = nullptr;
};

// Template objects never become active in a scene; only their copies do.
void TemplateStore::SetTemplateFlag(GameObject& g) {
    g.isTemplate = true;
}

GameObject* TemplateStore::LoadImpl(std::string_view path, bool log, AssetFaults* faults) {
    if (auto it = cache.find(path); it != cache.end()) return it->second->root;
    // A template loaded from inside another reports through the outer one: one line per fault.
    if (!loading.empty()) log = false;
    const std::string name(path);
    auto file = Resolve(path);
    if (!file) {
        Report(faults, {name, {}, "asset path not allowed"}, log, "Asset path not allowed: " + name);
        return nullptr;
    }
    std::ifstream in(*file, std::ios::binary);
    if (!in) {
        Report(faults, {name + ".json", {}, "missing file"}, log, "Missing template: " + name + ".json");
        return nullptr;
    }
    for (auto& l : loading)
        if (l == path) {
            Report(faults, {name + ".json", {}, "the template includes itself"}, log);
            return nullptr;
        }
    std::ostringstream ss;
    ss << in.rdbuf();
    loading.emplace_back(path);
    std::unique_ptr<StoredTemplate> built = Build(ss.str(), name + ".json", log, faults);
    loading.pop_back();
    if (!built) return nullptr;
    GameObject* r = built->root;
    cache[name] = std::move(built);
    return r;
}

OwnedTemplate TemplateStore::Parse(std::string_view text, std::string_view source, AssetFaults* faults) {
    std::unique_ptr<StoredTemplate> built = Build(text, std::string(source), true, faults);
    if (!built) return {};
    return OwnedTemplate(*this, std::move(built));
}

std::unique_ptr<StoredTemplate> TemplateStore::Build(std::string_view text, const std::string& source,
                                                     bool log, AssetFaults* faults) {
    Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) {
        Report(faults, {source, {}, "not valid JSON"}, log);
        return nullptr;
    }
    auto stored = std::make_unique<StoredTemplate>();
    Builder b(runtime, *this, source, stored->objects);
    GameObject* r = b.Build(j);
    if (!r) {
        // Nothing half-built survives: the stored template and every object it made go away here.
        for (AssetFault& f : b.faults) Report(faults, std::move(f), log);
        return nullptr;
    }
    stored->root = r;
    return stored;
}

GameObject* TemplateStore::Clone(Runtime& runtime, const GameObject& original, const Adopt& adopt) {
    struct Pair {
        Component* from;
        Component* to;
    };
    std::vector<Pair> pairs;
    std::map<uint64_t, ObjectId> remap;
    auto key = [](ObjectId id) { return (uint64_t(id.index) << 32) | id.generation; };
    bool failed = false;

    std::function<GameObject*(const GameObject&, GameObject*)> build = [&](const GameObject& src,
                                                                           GameObject* parent) {
        auto g = std::make_unique<GameObject>(runtime, src.Name());
        g->SetTag(src.Tag());
        g->SetLayer(src.Layer());
        g->activeSelf = src.ActiveSelf();
        const Transform& st = src.GetTransform();
        g->GetTransform().SetLocalPosition(st.LocalPosition());
        g->GetTransform().SetLocalRotation(st.LocalRotation());
        g->GetTransform().SetLocalScale(st.LocalScale());
        GameObject* o = adopt(std::move(g));
        if (parent) {
            o->GetTransform().parent = &parent->GetTransform();
            parent->GetTransform().children.push_back(&o->GetTransform());
        }
        remap[key(src.Id())] = o->Id();
        for (auto& c : src.Components()) {
            if (c->destroyed) continue;
            auto made = runtime.Registry().Create(c->TypeName());
            if (!made) {
                Log::Error(std::string("[Engine] Cannot copy unregistered component ") + c->TypeName() +
                           " of " + src.Name());
                failed = true;
                continue;
            }
            made->enabled = c->enabled;
            Component* raw = made.get();
            raw->owner = o;
            o->components.push_back(std::move(made));
            remap[key(c->Id())] = raw->Id();
            pairs.push_back({c.get(), raw});
        }
        for (Transform* child : st.Children()) build(child->Owner(), o);
        return o;
    };
    GameObject* top = build(original, nullptr);
    (void)failed;

    for (auto& p : pairs) {
        JsonWriteArchive w;
        w.SetRefWriter([](ObjectId id) { return id ? Json::array({id.index, id.generation}) : Json(); });
        p.from->Fields(w);
        JsonReadArchive r(w.Result(), JsonReadArchive::Mode::All, false);
        // References inside the copied hierarchy point at the copies; others stay as they were.
        r.SetResolver([&](const Json& v, Archive::Accepts, std::string*) -> ObjectId {
            if (!v.is_array() || v.size() != 2) return {};
            ObjectId id{v[0].get<uint32_t>(), v[1].get<uint32_t>()};
            auto it = remap.find(key(id));
            return it == remap.end() ? id : it->second;
        });
        p.to->Fields(r);
    }
    return top;
}

}  // namespace engine
