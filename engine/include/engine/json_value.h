#pragma once
// A parsed JSON document, read-only, for data whose shape varies from entry to entry (a tap
// script's steps name an object or a point). Records with fixed fields use engine/json.h.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class JsonValue {
public:
    enum class Kind { Null, Bool, Number, String, List, Object };

    // nullopt, with the reason in *error, when the text is not JSON or nests deeper than 256.
    static std::optional<JsonValue> Parse(std::string_view text, std::string* error = nullptr);

    Kind GetKind() const { return kind; }
    bool IsNull() const { return kind == Kind::Null; }
    bool IsBool() const { return kind == Kind::Bool; }
    bool IsNumber() const { return kind == Kind::Number; }
    bool IsString() const { return kind == Kind::String; }
    bool IsList() const { return kind == Kind::List; }
    bool IsObject() const { return kind == Kind::Object; }
    // "a string", "a list" …: the words the template loader uses in its faults.
    std::string Describe() const;

    bool Bool() const { return boolean; }
    double Number() const { return number; }
    const std::string& String() const { return text; }

    // Lists: the elements; objects: the members in the order the text gives them.
    const std::vector<JsonValue>& Elements() const { return elements; }
    const std::vector<std::pair<std::string, JsonValue>>& Members() const { return members; }
    size_t Size() const { return kind == Kind::Object ? members.size() : elements.size(); }
    const JsonValue& operator[](size_t i) const { return elements[i]; }
    // nullptr when this is not an object or has no such member.
    const JsonValue* Find(std::string_view key) const;

private:
    friend struct JsonValueBuilder;
    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0;
    std::string text;
    std::vector<JsonValue> elements;
    std::vector<std::pair<std::string, JsonValue>> members;
};

}  // namespace engine
