/*
 * Builds a template's objects from its JSON in two passes, then checks where they end up. The
 * first pass walks the tree, makes or copies each object and fills in plain values; the second
 * resolves references, which needs the whole tree to exist. Problems are gathered in `faults` with
 * their JSON path instead of ending the build at the first one, but a single fault makes the
 * result null. The objects belong to the caller's `owned` list throughout, so after a failure the
 * caller drops them.
 */
#include "template_builder.h"

#include <cmath>
#include <set>
#include <string_view>
#include <utility>

#include "engine/layers.h"
#include "engine/registry.h"
#include "engine/runtime.h"

namespace engine {

namespace {

// An empty path is the root and adds no leading dot: "" and "tag" give "tag", while "children[2]"
// and "tag" give "children[2].tag".
std::string Join(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
}

std::string Index(const std::string& path, const char* list, size_t i) {
    return path + (path.empty() ? "" : ".") + list + "[" + std::to_string(i) + "]";
}

// Matches the opening words of the faults LoadImpl reports, so the wording must change in both
// places together. Callers pass such a fault on unwrapped, which keeps the chain of names readable
// instead of nesting it once per template.
bool IsCycle(const AssetFault& f) {
    return f.what.rfind("the template includes itself", 0) == 0 ||
           f.what.rfind("a cycle of templates", 0) == 0;
}

// How many objects a template holds and how deep it goes, without recursing.
struct Extent {
    size_t objects = 0;
    // Counts levels, so an object without children has height 1.
    int height = 0;
};
Extent Measure(const GameObject& root) {
    Extent e;
    std::vector<std::pair<const GameObject*, int>> stack{{&root, 1}};
    while (!stack.empty()) {
        auto [g, depth] = stack.back();
        stack.pop_back();
        ++e.objects;
        e.height = std::max(e.height, depth);
        for (const Transform* c : g->GetTransform().Children()) stack.push_back({&c->Owner(), depth + 1});
    }
    return e;
}

std::string Point(Vec3 p) {
    return "(" + DescribeNumber(p.x) + ", " + DescribeNumber(p.y) + ", " + DescribeNumber(p.z) + ")";
}

}  // namespace

// Climbs from the object to the root through `places`, collecting indices innermost first, then
// joins them in reverse: indices 2, 0 become "children[0].children[2]". The root gives an empty
// path, and so does an object that isn't in `places`, such as a child brought in by a copied
// template.
std::string TemplateStore::Builder::PathOf(const GameObject* object) const {
    std::vector<size_t> indices;
    for (auto it = places.find(object); it != places.end() && it->second.parent;
         it = places.find(it->second.parent))
        indices.push_back(it->second.index);
    std::string path;
    for (auto i = indices.rbegin(); i != indices.rend(); ++i) path = Index(path, "children", *i);
    return path;
}

// The order matters. A fault in the first pass may mean objects are absent, so resolving paths
// then would report names that are missing only because of it. `pendingRefs` points into `j`,
// which therefore has to stay unchanged until the second pass is over.
GameObject* TemplateStore::Builder::Build(const Json& j) {
    GameObject* r = Object(j, "", nullptr, 0, 1);
    if (!r || !faults.empty()) return nullptr;
    top = r;
    for (auto& p : pendingRefs) ResolveRefs(p);
    if (faults.empty()) CheckPlacement();
    return faults.empty() ? r : nullptr;
}

// The raw pointer stays good while `owned` grows, since only the owning pointers move. The size of
// `owned` is also the object count held against MaxObjects, so each new object has to pass through
// here.
GameObject* TemplateStore::Builder::Adopt(std::unique_ptr<GameObject> o) {
    GameObject* raw = o.get();
    owned.push_back(std::move(o));
    return raw;
}

void TemplateStore::Builder::Fault(const std::string& path, std::string what) {
    faults.push_back({source, path.empty() ? std::string("(root)") : path, std::move(what)});
}

void TemplateStore::Builder::Take(const JsonReadArchive& a) {
    for (const AssetFault& f : a.Faults()) faults.push_back({source, f.jsonPath, f.what});
}

// Returns null only when no object could be made. A bad field is recorded and reading goes on, so
// one build can report many faults. Depth starts at 1 for the root and is tested before anything
// is made, which bounds the recursion.
GameObject* TemplateStore::Builder::Object(const Json& j, const std::string& path, GameObject* parent,
                                           size_t index, int depth) {
    if (full) return nullptr;
    if (!j.is_object()) {
        Fault(path, "expected an object, got " + DescribeType(j));
        return nullptr;
    }
    if (depth > MaxDepth) {
        Fault(path, "objects nested more than " + std::to_string(MaxDepth) + " deep");
        return nullptr;
    }
    static const std::set<std::string, std::less<>> known = {"name",     "tag",      "layer", "active",
                                                             "position", "rotation", "scale", "components",
                                                             "children", "template"};
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!known.count(it.key())) Fault(Join(path, PathKey(it.key())), "unknown field");

    GameObject* o = nullptr;
    Inherited inherited;
    if (auto t = j.find("template"); t != j.end()) {
        // Copying comes first so that the fields read below override the copy; a field the entry
        // leaves out keeps the copied value.
        o = Copy(*t, Join(path, "template"), depth, inherited);
        if (!o) return nullptr;
    } else {
        if (owned.size() >= MaxObjects) {
            Fault(path, "more than " + std::to_string(MaxObjects) + " objects in one template");
            // The children loops of all enclosing objects test this flag, so going over the limit
            // is reported once and not again for each remaining sibling.
            full = true;
            return nullptr;
        }
        auto g = std::make_unique<GameObject>(rt, "GameObject");
        TemplateStore::SetTemplateFlag(*g);
        o = Adopt(std::move(g));
    }
    // Only objects with their own JSON entry are recorded; the children inside a copied template
    // are not, and CheckPlacement relies on that difference.
    places.emplace(o, Place{parent, index});
    if (parent) o->GetTransform().SetParent(&parent->GetTransform(), false);

    for (const char* key : {"name", "tag"}) {
        auto it = j.find(key);
        if (it == j.end()) continue;
        if (!it->is_string()) {
            Fault(Join(path, key), "expected a string, got " + DescribeType(*it));
            continue;
        }
        if (key[0] == 'n')
            o->SetName(it->get<std::string>());
        else
            o->SetTag(it->get<std::string>());
    }
    Layer(j, path, *o);
    if (auto a = j.find("active"); a != j.end()) {
        if (a->is_boolean())
            o->SetActive(a->get<bool>());
        else
            Fault(Join(path, "active"), "expected true or false, got " + DescribeType(*a));
    }
    Transform& tr = o->GetTransform();
    Vec3 v;
    bool given = false;
    // Vector clears `given` on entry, so a missing or faulty field leaves the transform's value
    // alone instead of applying what `v` still holds from the field before.
    Vector(j, path, "position", MaxLocalPosition, v, given);
    if (given) tr.SetLocalPosition(v);
    Vector(j, path, "rotation", MaxRotation, v, given);
    if (given) tr.SetLocalEulerAngles(v);
    Vector(j, path, "scale", MaxLocalScale, v, given);
    if (given) tr.SetLocalScale(v);

    if (auto cs = j.find("components"); cs != j.end()) {
        if (!cs->is_array()) {
            Fault(Join(path, "components"), "expected a list, got " + DescribeType(*cs));
        } else {
            for (size_t i = 0; i < cs->size(); ++i)
                ComponentEntry((*cs)[i], Index(path, "components", i), *o, i, inherited);
        }
    }
    if (auto ch = j.find("children"); ch != j.end()) {
        if (!ch->is_array()) {
            Fault(Join(path, "children"), "expected a list, got " + DescribeType(*ch));
        } else {
            // These children join those a copied template brought, so `i` is the position in the
            // JSON list and not necessarily among the transform's children.
            for (size_t i = 0; i < ch->size() && !full; ++i)
                Object((*ch)[i], Index(path, "children", i), o, i, depth + 1);
        }
    }
    return o;
}

// Hands out each copied component once, in order. With two of a class, the first two entries
// change them and a third gets null, so ComponentEntry adds a new component. The keys of `next`
// view the caller's string, which must outlive this object; here that is text inside the JSON.
Component* TemplateStore::Builder::Inherited::Take(std::string_view type) {
    auto it = byType.find(type);
    if (it == byType.end()) return nullptr;
    size_t& i = next[type];
    return i < it->second.size() ? it->second[i++] : nullptr;
}

// Loads the named template through the store, which may run another Builder before it returns,
// then clones it into this one. Faults from the inner build arrive in `inner`, and only the first
// is quoted, under the path of the "template" field.
GameObject* TemplateStore::Builder::Copy(const Json& name, const std::string& path, int depth,
                                         Inherited& inherited) {
    if (!name.is_string()) {
        Fault(path, "expected a string, got " + DescribeType(name));
        return nullptr;
    }
    const std::string& other = name.get_ref<const std::string&>();
    AssetFaults inner;
    GameObject* base = store.Load(other, &inner);
    if (!base) {
        if (!inner.empty() && IsCycle(inner.front()))
            Fault(path, inner.front().what);
        else
            Fault(path, "cannot load template '" + Printable(other) + "'" +
                            (inner.empty() ? std::string() : " (" + inner.front().Line() + ")"));
        return nullptr;
    }
    // Measured before copying: a few lines of text can ask for a copy of a copy of a copy.
    const Extent e = Measure(*base);
    if (owned.size() + e.objects > MaxObjects) {
        Fault(path, "more than " + std::to_string(MaxObjects) + " objects in one template, with the " +
                        std::to_string(e.objects) + " of '" + Printable(other) + "'");
        full = true;
        return nullptr;
    }
    // The copied root takes the place of the object at `depth`, hence the - 1: 3 levels placed at
    // depth 5 reach depth 7. `full` stays unset, unlike above, because other objects may still
    // fit.
    if (depth + e.height - 1 > MaxDepth) {
        Fault(path, "objects nested more than " + std::to_string(MaxDepth) + " deep, with the " +
                        std::to_string(e.height) + " levels of '" + Printable(other) + "'");
        return nullptr;
    }
    // Objects copied into a template are template objects too, so each is flagged before it joins
    // `owned`.
    GameObject* o = TemplateStore::Clone(rt, *base, [this](std::unique_ptr<GameObject> g) {
        TemplateStore::SetTemplateFlag(*g);
        return Adopt(std::move(g));
    });
    if (!o) {
        Fault(path, "cannot copy template '" + Printable(other) + "'");
        return nullptr;
    }
    // Only the copied root's components are offered to entries; those of its children stay as
    // copied.
    for (auto& c : o->Components()) inherited.byType[c->TypeName()].push_back(c.get());
    return o;
}

void TemplateStore::Builder::ComponentEntry(const Json& j, const std::string& path, GameObject& o,
                                            size_t index, Inherited& inherited) {
    if (!j.is_object()) {
        Fault(path, "expected an object, got " + DescribeType(j));
        return;
    }
    auto t = j.find("type");
    if (t == j.end() || !t->is_string()) {
        Fault(Join(path, "type"), "expected the component's class name");
        return;
    }
    const std::string& type = t->get_ref<const std::string&>();
    // An entry for a class the copied template already has changes that component's fields.
    Component* c = inherited.Take(type);
    if (!c) {
        if (!rt.Registry().Known(type)) {
            Fault(Join(path, "type"), "unknown component '" + Printable(type) + "'");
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
    // This pass reads plain values only; references wait for ResolveRefs. The two ignored keys
    // were dealt with here and are not the component's fields. Take comes last so that it picks up
    // whatever Fields and Finish found.
    JsonReadArchive a(j, JsonReadArchive::Mode::Values, true, path);
    a.SetLimits(&rt.Registry().Limits(), type);
    a.Ignore("type");
    a.Ignore("enabled");
    c->Fields(a);
    a.Finish();
    Take(a);
    // References are strings (or null); an entry with none has nothing for the second pass.
    bool mayRefer = false;
    // Lists and nested objects count because a reference may sit inside them. An entry with just
    // "type" and a number queues nothing; a plain text field does queue it, which costs an extra
    // pass but changes no result. "type" is left out since it is always a string and would queue
    // every entry.
    for (auto it = j.begin(); it != j.end() && !mayRefer; ++it)
        mayRefer = it.key() != "type" && (it->is_string() || it->is_null() || it->is_structured());
    if (mayRefer) pendingRefs.push_back({c, &j, &o, index});
}

// Runs the component's Fields again, now for references only, with a resolver that turns each
// string into an id. A string starting with '@' names another template's root; anything else is a
// path inside this template.
void TemplateStore::Builder::ResolveRefs(PendingRefs& p) {
    // Paths are looked up name by name; a parent with many children gets an index, kept for the
    // whole build, so a level of thousands of objects naming each other stays linear.
    auto find = [&](std::string_view at) -> Transform* {
        // Paths start at the template's root, not at the object holding the reference. Empty parts
        // and "." are skipped, so "a//b" equals "a/b" and "." is the root itself; ".." is looked
        // up like any other name.
        Transform* t = &top->GetTransform();
        while (!at.empty()) {
            const size_t slash = at.find('/');
            const std::string_view part = at.substr(0, slash);
            at = slash == std::string_view::npos ? std::string_view{} : at.substr(slash + 1);
            if (part.empty() || part == ".") continue;
            Transform* next = nullptr;
            if (t->ChildCount() <= 16) {
                for (Transform* c : t->Children())
                    if (c->Owner().Name() == part) {
                        next = c;
                        break;
                    }
            } else {
                auto [entry, made] = childIndex.try_emplace(t);
                // try_emplace keeps the first child of each name, so duplicates resolve as in the
                // plain scan above. The index isn't refreshed, so names and children must not
                // change during this pass.
                if (made)
                    for (Transform* c : t->Children()) entry->second.try_emplace(c->Owner().Name(), c);
                auto it = entry->second.find(part);
                next = it == entry->second.end() ? nullptr : it->second;
            }
            if (!next) return nullptr;
            t = next;
        }
        return t;
    };
    JsonReadArchive a(*p.node, JsonReadArchive::Mode::Refs, false,
                      Index(PathOf(p.object), "components", p.index));
    a.SetResolver([&](const Json& v, Archive::Accepts accepts, std::string* error) -> ObjectId {
        if (!v.is_string()) {
            *error = "expected a path to an object, got " + DescribeType(v);
            return {};
        }
        const std::string& s = v.get_ref<const std::string&>();
        // An empty string means no reference: the id is empty and `error` stays unset, unlike in
        // the failures below.
        if (s.empty()) return {};
        GameObject* target = nullptr;
        if (s[0] == '@') {
            AssetFaults inner;
            // The id will be that of the stored template itself, not of a copy. It is loaded now
            // if need be, and a chain of such references leading back to a template still loading
            // is reported as a cycle.
            target = store.Load(std::string_view(s).substr(1), &inner);
            if (!target) {
                if (!inner.empty() && IsCycle(inner.front()))
                    *error = inner.front().what;
                else
                    *error = "cannot load template '" + Printable(std::string_view(s).substr(1)) + "'" +
                             (inner.empty() ? std::string() : " (" + inner.front().Line() + ")");
                return {};
            }
        } else {
            Transform* t = find(s);
            if (!t) {
                *error = "no object at '" + Printable(s) + "' in this template";
                return {};
            }
            target = &t->Owner();
        }
        // The object is offered before its components, so a field that takes objects gets the
        // object; otherwise the first component that fits wins.
        if (accepts(target)) return target->Id();
        for (auto& c : target->Components())
            if (accepts(c.get())) return c->Id();
        *error = "the object at '" + Printable(s) + "' has no component of the wanted type";
        return {};
    });
    p.component->Fields(a);
    Take(a);
}

void TemplateStore::Builder::Layer(const Json& j, const std::string& path, GameObject& o) {
    auto l = j.find("layer");
    if (l == j.end()) return;
    if (l->is_string()) {
        int n = LayerFromName(l->get_ref<const std::string&>());
        if (n < 0)
            Fault(Join(path, "layer"), "unknown layer '" + Printable(l->get_ref<const std::string&>()) + "'");
        else
            o.SetLayer(n);
    } else if (l->is_number_integer() && l->get<int64_t>() >= 0 && l->get<int64_t>() < kLayerCount) {
        o.SetLayer(int(l->get<int64_t>()));
    } else {
        Fault(Join(path, "layer"), "expected a layer name or a number 0-31, got " + DescribeValue(*l));
    }
}

// `out` is written only when every number passes, and `given` tells the caller so. With two
// numbers the third is 0: [3, 4] gives (3, 4, 0).
void TemplateStore::Builder::Vector(const Json& j, const std::string& path, const char* key, double limit,
                                    Vec3& out, bool& given) {
    given = false;
    auto it = j.find(key);
    if (it == j.end()) return;
    bool ok = it->is_array() && (it->size() == 2 || it->size() == 3);
    if (ok)
        for (auto& e : *it) ok = ok && e.is_number();
    if (!ok) {
        Fault(Join(path, key), "expected 2 or 3 numbers, got " + DescribeValue(*it));
        return;
    }
    double v[3] = {0, 0, 0};
    for (size_t i = 0; i < it->size(); ++i) {
        v[i] = (*it)[i].get<double>();
        // Written as a negated <= so that NaN, which fails every comparison, is refused as well.
        if (!(std::fabs(v[i]) <= limit)) {
            Fault(Join(path, key) + "[" + std::to_string(i) + "]",
                  "expected a number " + DescribeRange(-limit, limit) + ", got " + DescribeValue((*it)[i]));
            return;
        }
    }
    out = {float(v[0]), float(v[1]), float(v[2])};
    given = true;
}

// Fields within their own limits can still compound: ten nested scales of 10 multiply to
// 10,000,000,000. So this looks at world values, parents before children, using its own stack
// instead of recursion.
void TemplateStore::Builder::CheckPlacement() {
    struct At {
        const GameObject* object;
        const GameObject* described;  // the nearest object this file describes
    };
    std::vector<At> stack{{top, top}};
    while (!stack.empty()) {
        At at = stack.back();
        stack.pop_back();
        // A child inside a copied template has no path in this file, so its fault is put on the
        // nearest object above it that has one.
        if (places.count(at.object)) at.described = at.object;
        const Transform& t = at.object->GetTransform();
        const Vec3 p = t.Position(), s = t.LossyScale();
        const double farthest = std::max({std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
        const double largest = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
        // One fault for the object where it first goes wrong; everything below it goes with it.
        if (!(farthest <= MaxWorldPosition)) {
            Fault(PathOf(at.described), "the object lies at " + Point(p) +
                                            " with its parents' moves and scales, beyond ±" +
                                            DescribeNumber(MaxWorldPosition));
            continue;
        }
        if (!(largest <= MaxWorldScale)) {
            Fault(PathOf(at.described), "the object is scaled " + Point(s) +
                                            " with its parents' scales, beyond ±" +
                                            DescribeNumber(MaxWorldScale));
            continue;
        }
        const auto& children = t.Children();
        // Pushed in reverse so the first child is popped first and faults come out in child order.
        for (auto c = children.rbegin(); c != children.rend(); ++c)
            stack.push_back({&(*c)->Owner(), at.described});
    }
}

}  // namespace engine
