/*
 * Loads a record from its JSON text, falling back to a member-by-member read when the text as a
 * whole does not fit. ReadInto tries the whole text, then checks that it parses at all, then lists
 * the top-level members with MemberNames and retries each through a OneMember filter. Its two
 * describers work on separate copies of the caller's record: "into" receives stored values,
 * "fresh" supplies names and defaults, and a false return makes Read drop the copy. KeepAside
 * saves an unusable entry before the next Write replaces it.
 */
#include "data/stored_record.h"

#include <vector>

#include "core/game_state.h"
#include "core/logs.h"
#include "engine/prefs.h"
#include "engine/runtime.h"

namespace {

engine::Prefs& Store() {
    return GameState::Run()->GetPrefs();
}

// Passes one top-level member of a record through to another archive and hides the rest. As a
// probe it reads that member's numbers as doubles and throws them away: if the member reads
// that way, its only fault was a number too large (or not whole) for its field.
class OneMember final : public engine::Archive {
public:
    OneMember(engine::Archive& inner, const std::string& name, bool probe)
        : inner(inner), name(name), probe(probe) {}

    bool Loading() const override { return inner.Loading(); }
    bool RefsOnly() const override { return inner.RefsOnly(); }
    void Value(const char* key, bool& v) override {
        if (Visits(key)) inner.Value(key, v);
    }
    void Value(const char* key, int32_t& v) override { Number(key, v); }
    void Value(const char* key, int64_t& v) override { Number(key, v); }
    void Value(const char* key, float& v) override { Number(key, v); }
    void Value(const char* key, double& v) override {
        // A double, like a bool or a string, is read into the member itself even during a probe.
        // ReadInto allows for that: afterwards the member is either overwritten with its fresh
        // value or dropped with the whole copy.
        if (Visits(key)) inner.Value(key, v);
    }
    void Value(const char* key, std::string& v) override {
        if (Visits(key)) inner.Value(key, v);
    }
    bool BeginObject(const char* key) override {
        // Depth rises only when the object is really entered, so the count stays balanced as long
        // as EndObject follows a true return and nothing else. Arrays keep the same rule.
        if (!Visits(key) || !inner.BeginObject(key)) return false;
        ++depth;
        return true;
    }
    void EndObject() override {
        --depth;
        inner.EndObject();
    }
    bool BeginArray(const char* key, size_t& size) override {
        if (!Visits(key) || !inner.BeginArray(key, size)) return false;
        ++depth;
        return true;
    }
    void EndArray() override {
        --depth;
        inner.EndArray();
    }
    bool Has(const char* key) const override { return inner.Has(key); }
    void ObjectRef(const char* key, engine::ObjectId& id, Accepts accepts) override {
        if (Visits(key)) inner.ObjectRef(key, id, accepts);
    }
    void Fail(const std::string& what) override { inner.Fail(what); }

private:
    // Names are compared at the top level only. Inside the chosen member depth is above zero and
    // everything passes, so a nested field that shares a name with another top-level member is not
    // mixed up with it.
    bool Visits(const char* key) const { return depth > 0 || (key != nullptr && name == key); }
    template <class T>
    void Number(const char* key, T& v) {
        if (!Visits(key)) return;
        if (!probe) return inner.Value(key, v);
        // A double takes 3000000000 or 1.5 where an int32_t field refuses them, while text in the
        // number's place still fails. That difference is what tells a number that does not fit
        // from a wrong kind.
        double any = 0;
        inner.Value(key, any);
    }

    engine::Archive& inner;
    // A reference, so the string must outlive this archive.
    const std::string& name;
    bool probe;
    int depth = 0;
};

// The names of a record's top-level members, in order.
class MemberNames final : public engine::Archive {
public:
    std::vector<std::string> names;

    // Posing as a writer lets Fields run just to name its members; the record's values are neither
    // read nor changed.
    bool Loading() const override { return false; }
    void Value(const char* key, bool&) override { Add(key); }
    void Value(const char* key, int32_t&) override { Add(key); }
    void Value(const char* key, int64_t&) override { Add(key); }
    void Value(const char* key, float&) override { Add(key); }
    void Value(const char* key, double&) override { Add(key); }
    void Value(const char* key, std::string&) override { Add(key); }
    bool BeginObject(const char* key) override {
        Add(key);
        // Refusing to enter keeps nested names out of the list.
        return false;
    }
    void EndObject() override {}
    bool BeginArray(const char* key, size_t&) override {
        Add(key);
        return false;
    }
    void EndArray() override {}
    bool Has(const char*) const override { return true; }
    void ObjectRef(const char* key, engine::ObjectId&, Accepts) override { Add(key); }
    void Fail(const std::string&) override {}

private:
    void Add(const char* key) {
        if (key) names.emplace_back(key);
    }
};

// The returned function holds "fields" and "name" by reference, so it must not be kept; ReadInto
// uses each one up within the statement that makes it.
engine::Describe Only(const engine::Describe& fields, const std::string& name, bool probe = false) {
    return [&fields, &name, probe](engine::Archive& a) {
        OneMember one(a, name, probe);
        fields(one);
    };
}

const char* KindOfJson(const std::string& json) {
    // The first character decides alone. A quoted string would come out as "a number", but
    // ReadInto never asks about one, since string entries take another branch there.
    switch (json.empty() ? ' ' : json[0]) {
        case '{':
            return "an object";
        case '[':
            return "a list";
        case 'n':
            return "null";
        case 't':
        case 'f':
            return "a boolean";
        default:
            return "a number";
    }
}

}  // namespace

std::string StoredRecord::KeepAside(const std::string& key, const std::string& text,
                                    const std::string& reason) {
    engine::Prefs& prefs = Store();
    std::string aside;
    // Stops at the first key that is free or already holds this very text. If "k.corrupt1" holds
    // something else and "k.corrupt2" is free, the text goes to "k.corrupt2"; meeting the same bad
    // entry again finds it there and adds no further copy.
    for (int n = 1;; ++n) {
        std::string candidate = key + ".corrupt" + std::to_string(n);
        if (!prefs.HasKey(candidate)) {
            prefs.SetString(candidate, text);
            aside = candidate;
            break;
        }
        if (prefs.GetString(candidate) == text) {
            aside = candidate;
            break;
        }
    }
    Logs::LogErrorFormat(
        "[SaverData] Stored {0} is unreadable ({1}); kept aside under {2}, starting it fresh", key, reason,
        aside);
    return aside;
}

bool StoredRecord::ReadInto(const std::string& key, const engine::Describe& into,
                            const engine::Describe& fresh) {
    engine::Prefs& prefs = Store();
    switch (prefs.KindOf(key)) {
        case engine::Prefs::Kind::Missing:
            return false;
        case engine::Prefs::Kind::String:
            break;
        default: {
            // A record is always stored as text; anything else in its place would be written over
            // by the next save, so it is kept for a person to look at.
            const std::string json = prefs.JsonText(key);
            KeepAside(key, json, std::string("stored as ") + KindOfJson(json) + ", not as the record's text");
            return false;
        }
    }
    const std::string text = prefs.GetString(key);
    // An empty text counts as no record: nothing is kept aside or logged.
    if (text.empty()) return false;
    if (engine::ReadJson(text, into)) return true;

    // The empty describer asks for no member, so a failure here lies in the text itself and not in
    // how it fits the record.
    std::string fault;
    if (!engine::ReadJson(
            text, [](engine::Archive&) {}, &fault)) {
        KeepAside(key, text, fault);
        return false;
    }
    // Some member failed. Each is read again on its own: those that read keep their value, a
    // number that does not fit takes its fresh value, any other fault spoils the whole record.
    MemberNames members;
    fresh(members);
    for (const std::string& name : members.names) {
        std::string whyNot;
        if (engine::ReadJson(text, Only(into, name), &whyNot)) continue;
        std::string wrongKind;
        // The probe runs only after the plain read of this member failed. If it fails too, the
        // fault is more than a number's size, and members already recovered are given up with the
        // rest.
        if (!engine::ReadJson(text, Only(into, name, true), &wrongKind)) {
            KeepAside(key, text, wrongKind);
            return false;
        }
        // Members can be reached only through Fields, so the fresh value travels as JSON: written
        // from the fresh record, then read into the stored one. The unit is a top-level member, so
        // one bad number deep inside a list resets that whole list.
        const std::string freshText = engine::WriteJson(Only(fresh, name));
        engine::ReadJson(freshText, Only(into, name));
        Logs::LogWarningFormat("[SaverData] Stored {0}.{1} does not fit ({2}); it starts fresh", key, name,
                               whyNot);
    }
    return true;
}

void StoredRecord::Put(const std::string& key, std::string text) {
    Store().SetString(key, std::move(text));
}
