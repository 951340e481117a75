/*
 * Loads templates by path, keeps each built one in a cache, and copies object trees. Load and
 * TryLoad differ only in logging: both look in the cache, check the path and the chain of open
 * templates, read the file and run a Builder. That Builder can call Load again for templates named
 * inside, and `loading` and `nesting` keep track of this recursion. Parse builds from text instead
 * and gives the result to the caller, outside the cache.
 */
#include "engine/templates.h"

#include "asset_path.h"

#include <filesystem>
#include <utility>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/registry.h"
#include "engine/runtime.h"
#include "engine/text_file.h"
#include "json_archive.h"
#include "template_builder.h"

namespace engine {

namespace fs = std::filesystem;

// The list owns the whole tree flat, while `root` and the links between transforms are plain
// pointers, so the tree has to be kept and dropped as one.
struct StoredTemplate {
    GameObject* root = nullptr;
    std::vector<std::unique_ptr<GameObject>> objects;  // root and every child
};

namespace {

// A fault logs as its own line, except a missing or forbidden file: those keep the words the
// log has always used for them.
void Report(AssetFaults* faults, AssetFault fault, bool log, const std::string& logLine = {}) {
    // Logged first because the fault is moved away on the next line. `faults` may be null when the
    // caller wants no list.
    if (log) Log::Error("[Assets] " + (logLine.empty() ? fault.Line() : EscapeControls(logLine)));
    if (faults) faults->push_back(std::move(fault));
}

// Reads an asset's file; a missing one keeps the words the log has always used for it
// (`missingLog`), anything else that stops the reading is a fault of the file as a whole.
std::optional<std::string> ReadAsset(const std::string& file, const std::string& name, bool log,
                                     AssetFaults* faults, const char* missingLog) {
    FileReadError error;
    std::optional<std::string> text = ReadTextFile(file, kMaxTemplateBytes, &error);
    if (text) return text;
    const std::string shown = Printable(name, 200) + ".json";
    if (error.kind == FileReadError::Kind::Missing)
        Report(faults, {shown, {}, "missing file"}, log, std::string(missingLog) + shown);
    else
        Report(faults, {shown, {}, error.what}, log);
    return std::nullopt;
}

}  // namespace

OwnedTemplate::OwnedTemplate(TemplateStore& store, std::unique_ptr<StoredTemplate> stored)
    : store(&store), stored(std::move(stored)) {
    // The store counts the parsed templates still held. A move passes the count along without
    // changing it, and Reset gives it back.
    ++this->store->owned;
}

OwnedTemplate::OwnedTemplate(OwnedTemplate&& other) noexcept
    : store(std::exchange(other.store, nullptr)), stored(std::move(other.stored)) {}

OwnedTemplate& OwnedTemplate::operator=(OwnedTemplate&& other) noexcept {
    if (this != &other) {
        // What this object held is released first, against its own store, which may differ from
        // the other's.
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

// Does nothing on an empty or moved-from object, so it can run twice. Otherwise the store must
// still be alive, since its count is lowered through a plain pointer.
void OwnedTemplate::Reset() {
    if (!stored) return;
    stored.reset();
    --store->owned;
    store = nullptr;
}

TemplateStore::TemplateStore(Runtime& runtime, std::string assetsRoot)
    : runtime(runtime), root(std::move(assetsRoot)) {}
TemplateStore::~TemplateStore() = default;

// Load hands out plain pointers into the cache, so its earlier results must not be used after
// this, nor a single one after its Unload.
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
    // With the error_code, a file check that fails counts as "not there" instead of throwing.
    return file && fs::is_regular_file(*file, ec);
}

std::optional<std::string> TemplateStore::ReadText(std::string_view path, AssetFaults* faults) const {
    const std::string name(path);
    auto file = Resolve(path);
    if (!file) {
        Report(faults, {Printable(name, 200), {}, "asset path not allowed"}, true,
               "Asset path not allowed: " + Printable(name, 200));
        return std::nullopt;
    }
    return ReadAsset(*file, name, true, faults, "Missing asset: ");
}

GameObject* TemplateStore::Load(std::string_view path, AssetFaults* faults) {
    return LoadImpl(path, true, faults);
}
GameObject* TemplateStore::TryLoad(std::string_view path, AssetFaults* faults) {
    return LoadImpl(path, false, faults);
}

// Template objects never become active in a scene; only their copies do.
void TemplateStore::SetTemplateFlag(GameObject& g) {
    g.isTemplate = true;
}

GameObject* TemplateStore::LoadImpl(std::string_view path, bool log, AssetFaults* faults) {
    if (auto it = cache.find(path); it != cache.end()) return it->second->root;
    // A template loaded from inside another reports through the outer one: one line per fault.
    if (nesting > 0) log = false;
    const std::string name(path);
    auto file = Resolve(path);
    if (!file) {
        Report(faults, {Printable(name, 200), {}, "asset path not allowed"}, log,
               "Asset path not allowed: " + Printable(name, 200));
        return nullptr;
    }
    const std::string shown = Printable(name, 200) + ".json";
    // `loading` lists the open templates from the outermost in. If it holds a, b, c and c asks for
    // b, then i is 1 and the text reads "a cycle of templates: b → c → b"; if c asks for c, i is
    // the last index and it reads "the template includes itself: c → c".
    for (size_t i = 0; i < loading.size(); ++i)
        if (loading[i] == path) {
            std::string chain;
            for (size_t k = i; k < loading.size(); ++k) chain += Printable(loading[k]) + " → ";
            chain += Printable(name);
            Report(faults,
                   {shown,
                    {},
                    (i + 1 == loading.size() ? "the template includes itself: " : "a cycle of templates: ") +
                        chain},
                   log);
            return nullptr;
        }
    // Bounds the recursion for chains that never repeat a name.
    if (loading.size() >= size_t(MaxNesting)) {
        Report(faults, {shown, {}, "templates copied more than " + std::to_string(MaxNesting) + " deep"},
               log);
        return nullptr;
    }
    std::optional<std::string> text = ReadAsset(*file, name, log, faults, "Missing template: ");
    if (!text) return nullptr;
    // Listed just while Build runs, so templates loaded inside it can see this one is open. The
    // pop comes before the null test, so a failed build leaves no entry behind.
    loading.emplace_back(path);
    std::unique_ptr<StoredTemplate> built = Build(*text, shown, log, faults);
    loading.pop_back();
    if (!built) return nullptr;
    GameObject* r = built->root;
    // Only a finished template is cached; a failed one is read and reported afresh on the next
    // call.
    cache[name] = std::move(built);
    return r;
}

OwnedTemplate TemplateStore::Parse(std::string_view text, std::string_view source, AssetFaults* faults) {
    // As in LoadImpl, nothing is logged while another template is being built.
    std::unique_ptr<StoredTemplate> built = Build(text, std::string(source), nesting == 0, faults);
    if (!built) return {};
    return OwnedTemplate(*this, std::move(built));
}

std::unique_ptr<StoredTemplate> TemplateStore::Build(std::string_view text, const std::string& source,
                                                     bool log, AssetFaults* faults) {
    Json j;
    std::string error;
    if (!ParseJson(text, j, &error)) {
        Report(faults, {source, {}, std::move(error)}, log);
        return nullptr;
    }
    auto stored = std::make_unique<StoredTemplate>();
    // Raised around the builder alone: loads made inside it stay silent and hand back their
    // faults, which the outer template then reports. The builder fills stored->objects by
    // reference, so `stored` has to outlive it.
    ++nesting;
    Builder b(runtime, *this, source, stored->objects);
    GameObject* r = b.Build(j);
    --nesting;
    if (!r) {
        // Nothing half-built survives: the stored template and every object it made go away here.
        for (AssetFault& f : b.faults) Report(faults, std::move(f), log);
        return nullptr;
    }
    stored->root = r;
    return stored;
}

// Copies a tree in two steps: first all objects and components, noting old and new ids in `remap`,
// then the component fields. The split is needed because a field may refer to an object that comes
// later in the tree. `adopt` takes ownership of each new object and must return a pointer to it
// that stays valid.
GameObject* TemplateStore::Clone(Runtime& runtime, const GameObject& original, const Adopt& adopt) {
    struct Pair {
        Component* from;
        Component* to;
    };
    std::vector<Pair> pairs;
    std::map<uint64_t, ObjectId> remap;
    // Index in the upper 32 bits, generation in the lower: index 5, generation 2 gives
    // 21474836482. Ids that share an index but not a generation stay distinct.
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
            // Both sides of the link are set by hand and must agree; appending in visiting order
            // keeps the children in the original's order.
            o->GetTransform().parent = &parent->GetTransform();
            parent->GetTransform().children.push_back(&o->GetTransform());
        }
        remap[key(src.Id())] = o->Id();
        for (auto& c : src.Components()) {
            // Left out of `remap` too, so a reference to such a component keeps its old id.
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
        // Fields travel through JSON, with a reference as [index, generation] or null when empty.
        // The resolver below must read the same form: [7, 1] becomes the copy's id if `remap`
        // knows it.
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
