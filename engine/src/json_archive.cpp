#include "json_archive.h"

#include <cmath>
#include <limits>

#include "engine/json.h"

namespace engine {

std::string DescribeType(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an integer";
        case Json::value_t::number_float:
            return "a number";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "a list";
        case Json::value_t::object:
            return "an object";
        default:
            return "an unknown value";
    }
}

JsonReadArchive::JsonReadArchive(const Json& root, Mode mode, bool strict, std::string pathPrefix)
    : mode(mode), strict(strict) {
    stack.push_back({&root, false, 0, {}, std::move(pathPrefix)});
    if (!root.is_object()) Fail("expected an object, got " + DescribeType(root));
}

const Json* JsonReadArchive::Member(const char* key, std::string& path) {
    Frame& f = stack.back();
    if (f.isArray) {
        path = f.path + "[" + std::to_string(f.next) + "]";
        if (!f.node->is_array() || f.next >= f.node->size()) return nullptr;
        return &(*f.node)[f.next++];
    }
    path = f.path.empty() ? key : f.path + "." + key;
    if (!f.node->is_object()) return nullptr;
    f.seen.insert(key);
    auto it = f.node->find(key);
    return it == f.node->end() ? nullptr : &*it;
}

bool JsonReadArchive::Has(const char* key) const {
    const Frame& f = stack.back();
    return !f.isArray && f.node->is_object() && f.node->contains(key);
}

void JsonReadArchive::Fail(const std::string& what) {
    const std::string& path = stack.back().path;
    Fault(path.empty() ? std::string("(root)") : path, what);
}

void JsonReadArchive::Value(const char* key, bool& v) {
    std::string path;
    const Json* j = Member(key, path);
    if (!j || mode == Mode::Refs) return;
    if (!j->is_boolean()) {
        Fault(path, "expected true or false, got " + DescribeType(*j));
        return;
    }
    v = j->get<bool>();
}

template <class T>
void JsonReadArchive::Number(const char* key, T& v, bool integral) {
    std::string path;
    const Json* j = Member(key, path);
    if (!j || mode == Mode::Refs) return;
    if (!j->is_number()) {
        Fault(path, std::string("expected ") + (integral ? "an integer" : "a number") + ", got " +
                        DescribeType(*j));
        return;
    }
    if (integral) {
        double d = j->get<double>();
        if (j->is_number_float() && std::floor(d) != d) {
            Fault(path, "expected an integer, got " + j->dump());
            return;
        }
        // Compared exactly: as a double, 2^63 equals the largest int64 and would wrap.
        const bool inRange =
            j->is_number_unsigned()  ? j->get<uint64_t>() <= uint64_t(std::numeric_limits<T>::max())
            : j->is_number_integer() ? j->get<int64_t>() >= int64_t(std::numeric_limits<T>::lowest()) &&
                                           j->get<int64_t>() <= int64_t(std::numeric_limits<T>::max())
                                     : d >= double(std::numeric_limits<T>::lowest()) &&
                                           d < -double(std::numeric_limits<T>::lowest());
        if (!inRange) {
            Fault(path, "integer out of range: " + j->dump());
            return;
        }
        v = j->is_number_float() ? static_cast<T>(d) : j->get<T>();
    } else if (j->is_number_float() && std::fabs(j->get<double>()) > double(std::numeric_limits<T>::max())) {
        // Narrowing a double beyond a float's range is undefined.
        Fault(path, "number out of range: " + j->dump());
        return;
    } else {
        v = j->get<T>();
    }
}

void JsonReadArchive::Value(const char* key, int32_t& v) {
    Number(key, v, true);
}
void JsonReadArchive::Value(const char* key, int64_t& v) {
    Number(key, v, true);
}
void JsonReadArchive::Value(const char* key, float& v) {
    Number(key, v, false);
}
void JsonReadArchive::Value(const char* key, double& v) {
    Number(key, v, false);
}

void JsonReadArchive::Value(const char* key, std::string& v) {
    std::string path;
    const Json* j = Member(key, path);
    // null reads as absent, as it does for objects and lists.
    if (!j || j->is_null() || mode == Mode::Refs) return;
    if (!j->is_string()) {
        Fault(path, "expected a string, got " + DescribeType(*j));
        return;
    }
    v = j->get<std::string>();
}

bool JsonReadArchive::BeginObject(const char* key) {
    std::string path;
    const Json* j = Member(key, path);
    if (!j) return false;
    if (!j->is_object()) {
        if (!j->is_null()) Fault(path, "expected an object, got " + DescribeType(*j));
        return false;
    }
    stack.push_back({j, false, 0, {}, path});
    return true;
}

void JsonReadArchive::CheckUnknown(Frame& f) {
    if (!strict || mode == Mode::Refs || !f.node->is_object()) return;
    for (auto it = f.node->begin(); it != f.node->end(); ++it) {
        const std::string& k = it.key();
        if (f.seen.count(k) || (stack.size() == 1 && ignored.count(k))) continue;
        Fault(f.path.empty() ? k : f.path + "." + k, "unknown field");
    }
}

void JsonReadArchive::EndObject() {
    if (stack.size() <= 1) return;
    CheckUnknown(stack.back());
    stack.pop_back();
}

void JsonReadArchive::Finish() {
    if (!stack.empty()) CheckUnknown(stack.front());
}

bool JsonReadArchive::BeginArray(const char* key, size_t& size) {
    std::string path;
    const Json* j = Member(key, path);
    if (!j) return false;
    if (!j->is_array()) {
        if (!j->is_null()) Fault(path, "expected a list, got " + DescribeType(*j));
        return false;
    }
    size = j->size();
    stack.push_back({j, true, 0, {}, path});
    return true;
}

void JsonReadArchive::EndArray() {
    if (stack.size() > 1) stack.pop_back();
}

void JsonReadArchive::ObjectRef(const char* key, ObjectId& id, Accepts accepts) {
    std::string path;
    const Json* j = Member(key, path);
    if (!j || mode == Mode::Values) return;
    if (j->is_null()) {
        id = {};
        return;
    }
    if (!resolver) return;
    std::string error;
    ObjectId found = resolver(*j, accepts, &error);
    if (!error.empty()) {
        Fault(path, error);
        return;
    }
    id = found;
}

JsonWriteArchive::JsonWriteArchive() : root(Json::object()) {
    stack.push_back(&root);
}

void JsonWriteArchive::Put(const char* key, Json value) {
    Json& top = *stack.back();
    if (top.is_array())
        top.push_back(std::move(value));
    else
        top[key] = std::move(value);
}

bool JsonWriteArchive::BeginObject(const char* key) {
    Json& top = *stack.back();
    Json* child;
    if (top.is_array()) {
        top.push_back(Json::object());
        child = &top.back();
    } else {
        top[key] = Json::object();
        child = &top[key];
    }
    stack.push_back(child);
    return true;
}

void JsonWriteArchive::EndObject() {
    if (stack.size() > 1) stack.pop_back();
}

bool JsonWriteArchive::BeginArray(const char* key, size_t& /*size*/) {
    Json& top = *stack.back();
    Json* child;
    if (top.is_array()) {
        top.push_back(Json::array());
        child = &top.back();
    } else {
        top[key] = Json::array();
        child = &top[key];
    }
    stack.push_back(child);
    return true;
}

void JsonWriteArchive::EndArray() {
    if (stack.size() > 1) stack.pop_back();
}

void JsonWriteArchive::ObjectRef(const char* key, ObjectId& id, Accepts /*accepts*/) {
    Put(key, refWriter ? refWriter(id) : Json());
}

// ---- plain records ------------------------------------------------------------------------

std::string WriteJson(const Describe& describe, int indent) {
    JsonWriteArchive a;
    describe(a);
    return a.Result().dump(indent);
}

bool ReadJson(std::string_view text, const Describe& describe, std::string* error, bool strict) {
    Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) {
        if (error) *error = "not valid JSON";
        return false;
    }
    JsonReadArchive a(j, JsonReadArchive::Mode::Values, strict);
    if (a.Ok()) {
        describe(a);
        a.Finish();
    }
    if (!a.Ok()) {
        if (error) *error = a.Faults().front().jsonPath + ": " + a.Faults().front().what;
        return false;
    }
    return true;
}

}  // namespace engine
