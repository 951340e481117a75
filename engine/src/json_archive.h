#pragma once
// Archives over nlohmann-json. Private to the engine: game code sees only engine/serialize.h.
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/asset_fault.h"
#include "engine/field_limits.h"
#include "engine/serialize.h"

namespace engine {

using Json = nlohmann::ordered_json;

// Lists and objects nested deeper than this are refused before the parser sees them: every walk
// over a parsed document (copying, printing, building objects) recurses, and the stack must hold.
inline constexpr int kMaxJsonDepth = 256;

// The one way text becomes a document here. False with the reason in *error: "not valid JSON at
// line 3, column 7: unexpected ']'", "lists and objects nested deeper than 256 at line 2, column 1".
bool ParseJson(std::string_view text, Json& out, std::string* error);

// Reads fields from a JSON object.
class JsonReadArchive final : public Archive {
public:
    enum class Mode { Values, Refs, All };
    using RefResolver = std::function<ObjectId(const Json& value, Accepts accepts, std::string* error)>;

    JsonReadArchive(const Json& root, Mode mode, bool strict, std::string pathPrefix = {});
    void SetResolver(RefResolver r) { resolver = std::move(r); }
    // Members of the current object to leave out of the unknown-field check ("type", "enabled").
    void Ignore(std::string key) { ignored.insert(std::move(key)); }
    // Holds the fields to the ranges `limits` gives for `type` (it must outlive the archive).
    // Without it, and for fields it does not name, numbers take the defaults of field_limits.h.
    void SetLimits(const FieldLimits* l, std::string type) {
        limits = l;
        limitType = std::move(type);
    }

    bool Loading() const override { return true; }
    bool RefsOnly() const override { return mode == Mode::Refs; }
    void Value(const char* key, bool& v) override;
    void Value(const char* key, int32_t& v) override;
    void Value(const char* key, int64_t& v) override;
    void Value(const char* key, float& v) override;
    void Value(const char* key, double& v) override;
    void Value(const char* key, std::string& v) override;
    bool BeginObject(const char* key) override;
    void EndObject() override;
    bool BeginArray(const char* key, size_t& size) override;
    void EndArray() override;
    bool Has(const char* key) const override;
    void ObjectRef(const char* key, ObjectId& id, Accepts accepts) override;
    void Fail(const std::string& what) override;

    // Closes the root object: runs the unknown-member check on it.
    void Finish();
    // Each with its JSON path and no file: the archive reads a document, not a file.
    const AssetFaults& Faults() const { return faults; }
    bool Ok() const { return faults.empty(); }

private:
    struct Frame {
        const Json* node;
        bool isArray;
        size_t next = 0;  // next element for arrays; for objects, where the next member is looked for first
        std::vector<bool> seen;  // members visited, by place, for objects read strictly
        std::string path;
        std::string field;  // the path without list indices, as field limits name it
    };
    // The member `key` of the open object, or the next element of the open list.
    const Json* Member(const char* key);
    // Where the member Member(key) just gave stands, for a fault line, and its field as the
    // limits name it ("" when no limits are set). Made only when wanted: a copy reads thousands.
    std::string PathOf(const char* key) const;
    std::string FieldOf(const char* key) const;
    const FieldRange* RangeOf(const std::string& field) const;
    void CheckUnknown(Frame& f);
    template <class T>
    void Number(const char* key, T& v, bool integral);
    void Fault(std::string path, std::string what) {
        faults.push_back({{}, std::move(path), std::move(what)});
    }

    std::vector<Frame> stack;
    Mode mode;
    bool strict;
    RefResolver resolver;
    std::set<std::string> ignored;
    AssetFaults faults;
    const FieldLimits* limits = nullptr;
    std::string limitType;
};

// Writes fields into a JSON object, members in the order they are visited.
class JsonWriteArchive final : public Archive {
public:
    using RefWriter = std::function<Json(ObjectId id)>;
    JsonWriteArchive();
    void SetRefWriter(RefWriter w) { refWriter = std::move(w); }

    bool Loading() const override { return false; }
    void Value(const char* key, bool& v) override { Put(key, v); }
    void Value(const char* key, int32_t& v) override { Put(key, v); }
    void Value(const char* key, int64_t& v) override { Put(key, v); }
    void Value(const char* key, float& v) override { Put(key, v); }
    void Value(const char* key, double& v) override { Put(key, v); }
    void Value(const char* key, std::string& v) override { Put(key, v); }
    bool BeginObject(const char* key) override;
    void EndObject() override;
    bool BeginArray(const char* key, size_t& size) override;
    void EndArray() override;
    bool Has(const char*) const override { return true; }
    void ObjectRef(const char* key, ObjectId& id, Accepts accepts) override;
    void Fail(const std::string&) override {}

    Json& Result() { return root; }

private:
    void Put(const char* key, Json value);
    Json root;
    std::vector<Json*> stack;
    RefWriter refWriter;
};

std::string DescribeType(const Json& j);
// A value as a fault shows it: numbers and short strings themselves, anything else by its kind.
std::string DescribeValue(const Json& j);
// A member name from a file, as a JSON path shows it.
std::string PathKey(const std::string& key);

}  // namespace engine
