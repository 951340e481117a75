/*
 * Turns JSON text into a JsonValue tree that stands on its own, apart from the JSON library. Parse
 * takes the text through ParseJson, and JsonValueBuilder then copies the document node by node, so
 * the result outlives the parsed document. Find and Describe answer questions about a single node.
 */
#include "engine/json_value.h"

#include "json_archive.h"

namespace engine {

struct JsonValueBuilder {
    // Calls itself once per nesting level; the depth limit in ParseJson keeps that recursion
    // bounded.
    static JsonValue From(const Json& j) {
        JsonValue v;
        switch (j.type()) {
            case Json::value_t::boolean:
                v.kind = JsonValue::Kind::Bool;
                v.boolean = j.get<bool>();
                break;
            case Json::value_t::number_integer:
            case Json::value_t::number_unsigned:
            case Json::value_t::number_float:
                v.kind = JsonValue::Kind::Number;
                // All numbers become doubles, so integers beyond 2^53 may be rounded.
                v.number = j.get<double>();
                break;
            case Json::value_t::string:
                v.kind = JsonValue::Kind::String;
                v.text = j.get<std::string>();
                break;
            case Json::value_t::array:
                v.kind = JsonValue::Kind::List;
                v.elements.reserve(j.size());
                for (const Json& e : j) v.elements.push_back(From(e));
                break;
            case Json::value_t::object:
                v.kind = JsonValue::Kind::Object;
                v.members.reserve(j.size());
                // The ordered document yields its members as written, and the copy keeps that
                // order.
                for (auto it = j.begin(); it != j.end(); ++it)
                    v.members.emplace_back(it.key(), From(it.value()));
                break;
            // A null leaves v as it was constructed.
            default:
                break;
        }
        return v;
    }
};

std::optional<JsonValue> JsonValue::Parse(std::string_view text, std::string* error) {
    Json j;
    if (!ParseJson(text, j, error)) return std::nullopt;
    return JsonValueBuilder::From(j);
}

std::string JsonValue::Describe() const {
    switch (kind) {
        case Kind::Null:
            return "null";
        case Kind::Bool:
            return "a boolean";
        case Kind::Number:
            return "a number";
        case Kind::String:
            return "a string";
        case Kind::List:
            return "a list";
        case Kind::Object:
            return "an object";
    }
    return "an unknown value";
}

const JsonValue* JsonValue::Find(std::string_view key) const {
    // A linear search that gives the first match. Only objects are built with members, so other
    // kinds give null. The pointer refers into this value and must not outlive it.
    for (const auto& [k, v] : members)
        if (k == key) return &v;
    return nullptr;
}

}  // namespace engine
