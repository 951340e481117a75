/*
 * Carries fields between nlohmann JSON documents and the engine's Archive interface. ParseJson
 * checks the nesting and then parses; JsonReadArchive walks the result with a stack of frames, one
 * per open object or list, and its reads take their value through Member. A value that does not
 * suit is recorded as a fault with its path, and the caller's variable keeps what it had.
 * JsonWriteArchive grows a document through a similar stack of pointers, and WriteJson and
 * ReadJson wrap the two for plain records.
 */
#include "json_archive.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/json.h"

namespace engine {

namespace {

std::string Where(std::string_view text, size_t offset) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "at line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Where the text first opens more than `limit` lists and objects, or npos. Brackets inside
// strings do not count; the text need not be valid JSON, the parser judges that next.
size_t TooDeep(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Steps over the escaped character, so an escaped quote does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With a limit of 2, "[[[" is refused at offset 2, the first bracket that goes too
            // deep.
            if (++depth > limit) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}

}  // namespace

bool ParseJson(std::string_view text, Json& out, std::string* error) {
    if (size_t at = TooDeep(text, kMaxJsonDepth); at != std::string_view::npos) {
        if (error)
            *error = "lists and objects nested deeper than " + std::to_string(kMaxJsonDepth) + " " +
                     Where(text, at);
        return false;
    }
    try {
        out = Json::parse(text.begin(), text.end());
        return true;
    } catch (const Json::parse_error& e) {
        // The byte position in the exception counts from 1 while Where counts from 0, hence the
        // subtraction below; a position of 0 is kept as it is, since it would wrap around.
        if (error) {
            // nlohmann's words after its own "parse error at line L, column C: ", cut short: the
            // token it quotes can be a whole unterminated string.
            std::string why = e.what();
            // Starting at "column" passes over any earlier colon. If that word is absent the first
            // search gives npos, the second then finds nothing, and the message goes out without a
            // reason.
            const size_t colon = why.find(": ", why.find("column"));
            why = colon == std::string::npos ? std::string() : why.substr(colon + 2);
            if (why.rfind("syntax error while parsing ", 0) == 0) {
                // Only the words after the dash are kept: "syntax error while parsing value -
                // invalid literal" becomes "invalid literal".
                const size_t dash = why.find(" - ");
                if (dash != std::string::npos) why = why.substr(dash + 3);
            }
            *error = "not valid JSON " + Where(text, e.byte > 0 ? e.byte - 1 : 0) +
                     (why.empty() ? std::string() : ": " + Printable(why, 100));
        }
        return false;
    } catch (const Json::exception& e) {
        // A number too large for a double ("1e400") is nlohmann's out_of_range, with no place.
        if (error) {
            std::string why = e.what();
            // The library opens its messages with a bracketed exception name, which is cut off
            // here.
            const size_t bracket = why.find("] ");
            *error = "not valid JSON" + (bracket == std::string::npos
                                             ? std::string()
                                             : ": " + Printable(why.substr(bracket + 2), 100));
        }
        return false;
    }
}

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

std::string DescribeValue(const Json& j) {
    if (j.is_number()) return DescribeNumber(j.get<double>());
    if (j.is_string()) return Quoted(j.get_ref<const std::string&>(), 40);
    if (j.is_boolean()) return j.get<bool>() ? "true" : "false";
    if (j.is_array()) return "a list of " + std::to_string(j.size());
    return DescribeType(j);
}

std::string PathKey(const std::string& key) {
    return Printable(key);
}

JsonReadArchive::JsonReadArchive(const Json& root, Mode mode, bool strict, std::string pathPrefix)
    : mode(mode), strict(strict) {
    // The frame holds a pointer to root, not a copy, so the document must outlive the archive. The
    // frame has to exist before Fail, which takes its path from the top of the stack.
    stack.push_back({&root, false, 0, {}, std::move(pathPrefix), {}});
    if (!root.is_object()) Fail("expected an object, got " + DescribeType(root));
}

// Finding a member also moves the cursor and marks the member as visited. Call it once per field,
// and before PathOf, which in a list describes the element last given.
const Json* JsonReadArchive::Member(const char* key) {
    Frame& f = stack.back();
    if (f.isArray) {
        // A list ignores the key: each call hands out the next element, and null once they are
        // used up.
        if (!f.node->is_array() || f.next >= f.node->size()) return nullptr;
        return &(*f.node)[f.next++];
    }
    if (!f.node->is_object()) return nullptr;
    const Json::object_t& members = f.node->get_ref<const Json::object_t&>();
    // Fields are mostly read in the order they were written: where the last one was found is
    // where the next is looked for first.
    const size_t count = members.size();
    // With members a, b, c, reading a leaves next at 1, so b is found at once. Reading c leaves
    // next at 3, the end, and a later read of a falls back to the full search.
    auto it = members.begin() + std::ptrdiff_t(std::min(f.next, count));
    if (it == members.end() || it->first != key)
        it = std::find_if(members.begin(), members.end(), [key](const auto& m) { return m.first == key; });
    if (it == members.end()) return nullptr;
    const size_t at = size_t(it - members.begin());
    f.next = at + 1;
    if (strict && mode != Mode::Refs) {
        // The marks get their size on the first hit. An object whose fields were never asked for
        // keeps an empty vector, which CheckUnknown reads as nothing visited.
        if (f.seen.size() != count) f.seen.assign(count, false);
        f.seen[at] = true;
    }
    return &it->second;
}

std::string JsonReadArchive::PathOf(const char* key) const {
    const Frame& f = stack.back();
    // Member has already stepped past the element, hence the minus one: after the first element
    // next is 1 and the path ends in "[0]".
    if (f.isArray) return f.path + "[" + std::to_string(f.next == 0 ? 0 : f.next - 1) + "]";
    return f.path.empty() ? std::string(key) : f.path + "." + key;
}

std::string JsonReadArchive::FieldOf(const char* key) const {
    if (!limits) return {};
    const Frame& f = stack.back();
    // Elements share the name of their list, so a member at path "items[2].count" is looked up in
    // the limits as "items.count".
    if (f.isArray) return f.field;
    return f.field.empty() ? std::string(key) : f.field + "." + key;
}

const FieldRange* JsonReadArchive::RangeOf(const std::string& field) const {
    return limits ? limits->Find(limitType, field) : nullptr;
}

// Elements of a list have no names, so the answer inside a list is false. Asking does not move the
// cursor.
bool JsonReadArchive::Has(const char* key) const {
    const Frame& f = stack.back();
    return !f.isArray && f.node->is_object() && f.node->contains(key);
}

void JsonReadArchive::Fail(const std::string& what) {
    const std::string& path = stack.back().path;
    Fault(path.empty() ? std::string("(root)") : path, what);
}

void JsonReadArchive::Value(const char* key, bool& v) {
    const Json* j = Member(key);
    // The mode is tested only after Member has run, so that a pass over references still steps
    // through list elements in line with the caller.
    if (!j || mode == Mode::Refs) return;
    if (!j->is_boolean()) {
        Fault(PathOf(key), "expected true or false, got " + DescribeType(*j));
        return;
    }
    v = j->get<bool>();
}

// Writes v only after the value is known to fit both T and the range set for the field; on a fault
// v keeps its old value. The flag integral chooses between whole-number rules with exact bounds
// and plain floating-point rules.
template <class T>
void JsonReadArchive::Number(const char* key, T& v, bool integral) {
    const Json* j = Member(key);
    if (!j || mode == Mode::Refs) return;
    // Only the faults need the member's path.
    const auto path = [&] { return PathOf(key); };
    if (!j->is_number()) {
        Fault(path(), std::string("expected ") + (integral ? "an integer" : "a number") + ", got " +
                          DescribeType(*j));
        return;
    }
    const FieldRange* range = limits ? RangeOf(FieldOf(key)) : nullptr;
    const double d = j->get<double>();
    if (integral) {
        // A whole number written with a fraction part is accepted, so 3.0 passes and 3.5 does not.
        if (j->is_number_float() && std::floor(d) != d) {
            Fault(path(), "expected an integer, got " + DescribeValue(*j));
            return;
        }
        int64_t lo = int64_t(std::numeric_limits<T>::lowest()), hi = int64_t(std::numeric_limits<T>::max());
        if (range) {
            // Fractional limits are rounded inward, so a range of 0.5 to 9.7 admits 1 to 9. Limits
            // wider than the type leave the type's own bounds in place.
            if (range->min > double(lo)) lo = int64_t(std::ceil(range->min));
            if (range->max < double(hi)) hi = int64_t(std::floor(range->max));
        }
        // Compared exactly where a double cannot be: 2^63 as a double equals the largest int64.
        bool inType;
        // Unsigned is tested first because is_number_integer is true for it as well, and a value
        // above the largest int64_t would not survive the signed read. The floating-point branch
        // uses a strict comparison with the negated lowest value, a power of two that a double
        // holds exactly.
        if (j->is_number_unsigned())
            inType = j->get<uint64_t>() <= uint64_t(std::numeric_limits<T>::max());
        else if (j->is_number_integer())
            inType = j->get<int64_t>() >= int64_t(std::numeric_limits<T>::lowest()) &&
                     j->get<int64_t>() <= int64_t(std::numeric_limits<T>::max());
        else
            inType = d >= double(std::numeric_limits<T>::lowest()) &&
                     d < -double(std::numeric_limits<T>::lowest());
        if (!inType || d < double(lo) || d > double(hi)) {
            // Integers are printed from their own type: through the double d, 9007199254740993
            // would show as 9007199254740992.
            const std::string got = j->is_number_unsigned()  ? std::to_string(j->get<uint64_t>())
                                    : j->is_number_integer() ? std::to_string(j->get<int64_t>())
                                                             : DescribeNumber(d);
            Fault(path(), "expected an integer from " + std::to_string(lo) + " to " + std::to_string(hi) +
                              ", got " + got);
            return;
        }
        // Integers are likewise converted from their own type, keeping digits that d may have
        // lost.
        v = j->is_number_float() ? static_cast<T>(d) : j->get<T>();
    } else {
        // Files held to limits get the defaults for fields no table names; records and copies only
        // need the value to fit, since narrowing a double beyond a float's range is undefined.
        double lo = -double(std::numeric_limits<T>::max()), hi = double(std::numeric_limits<T>::max());
        if (range)
            lo = range->min, hi = range->max;
        else if (limits)
            lo = -kAnyFloatLimit, hi = kAnyFloatLimit;
        // Written as a negation so that NaN, which fails both comparisons, is refused too.
        if (!(d >= lo && d <= hi)) {
            Fault(path(), "expected a number " + DescribeRange(lo, hi) + ", got " + DescribeValue(*j));
            return;
        }
        v = static_cast<T>(d);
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
    const Json* j = Member(key);
    // null reads as absent, as it does for objects and lists.
    if (!j || j->is_null() || mode == Mode::Refs) return;
    if (!j->is_string()) {
        Fault(PathOf(key), "expected a string, got " + DescribeType(*j));
        return;
    }
    v = j->get<std::string>();
}

bool JsonReadArchive::BeginObject(const char* key) {
    const Json* j = Member(key);
    if (!j) return false;
    // Taken while the parent is still the top frame; after the push the same call would describe
    // the child.
    std::string path = PathOf(key);
    if (!j->is_object()) {
        // An explicit null counts as absent and is no fault. When the result is false nothing was
        // pushed, so a matching EndObject would close the parent instead.
        if (!j->is_null()) Fault(path, "expected an object, got " + DescribeType(*j));
        return false;
    }
    stack.push_back({j, false, 0, {}, std::move(path), FieldOf(key)});
    return true;
}

void JsonReadArchive::CheckUnknown(Frame& f) {
    if (!strict || mode == Mode::Refs || !f.node->is_object()) return;
    size_t at = 0;
    for (auto it = f.node->begin(); it != f.node->end(); ++it, ++at) {
        const std::string& k = it.key();
        // The counter at runs alongside the iterator because seen is indexed by place. Ignored
        // names are excused in the root object only; the same name deeper down is still reported.
        if ((at < f.seen.size() && f.seen[at]) || (stack.size() == 1 && ignored.count(k))) continue;
        Fault(f.path.empty() ? PathKey(k) : f.path + "." + PathKey(k), "unknown field");
    }
}

void JsonReadArchive::EndObject() {
    // The root frame is never popped here; Finish runs its check.
    if (stack.size() <= 1) return;
    CheckUnknown(stack.back());
    stack.pop_back();
}

void JsonReadArchive::Finish() {
    if (!stack.empty()) CheckUnknown(stack.front());
}

bool JsonReadArchive::BeginArray(const char* key, size_t& size) {
    const Json* j = Member(key);
    if (!j) return false;
    std::string path = PathOf(key), field = FieldOf(key);
    if (!j->is_array()) {
        if (!j->is_null()) Fault(path, "expected a list, got " + DescribeType(*j));
        return false;
    }
    // A maxItems of 0 means no cap. A list over its cap is turned away whole, not cut short, and
    // in a pass over references this happens without a fault.
    if (const FieldRange* range = RangeOf(field); range && range->maxItems && j->size() > range->maxItems) {
        if (mode != Mode::Refs)
            Fault(path, "expected at most " + std::to_string(range->maxItems) + " items, got " +
                            std::to_string(j->size()));
        return false;
    }
    size = j->size();
    stack.push_back({j, true, 0, {}, std::move(path), std::move(field)});
    return true;
}

void JsonReadArchive::EndArray() {
    if (stack.size() > 1) stack.pop_back();
}

// Acts in the Refs and All modes. An absent member leaves id alone, while an explicit null clears
// it.
void JsonReadArchive::ObjectRef(const char* key, ObjectId& id, Accepts accepts) {
    const Json* j = Member(key);
    if (!j || mode == Mode::Values) return;
    if (j->is_null()) {
        id = {};
        return;
    }
    if (!resolver) return;
    std::string error;
    ObjectId found = resolver(*j, accepts, &error);
    // Failure is told by the error text and not by the id, so an empty id that comes with no error
    // is stored like any other.
    if (!error.empty()) {
        Fault(PathOf(key), error);
        return;
    }
    id = found;
}

JsonWriteArchive::JsonWriteArchive() : root(Json::object()) {
    // The stack points into this object's own root, so the archive must stay where it was made.
    stack.push_back(&root);
}

// In a list the key is ignored and the value appended. In an object, writing the same key again
// replaces the value and keeps the member's place.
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
    // The pointer stays good while the child is open: only the top of the stack gains members, so
    // the storage of the containers below it does not move.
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
    // Without a writer each reference is stored as null.
    Put(key, refWriter ? refWriter(id) : Json());
}

// ---- plain records ------------------------------------------------------------------------

std::string WriteJson(const Describe& describe, int indent) {
    // A negative indent puts the whole document on one line; 0 or more breaks it into lines.
    JsonWriteArchive a;
    describe(a);
    return a.Result().dump(indent);
}

// Fields are written into the caller's record as they are read, so the record may be partly filled
// when the result is false.
bool ReadJson(std::string_view text, const Describe& describe, std::string* error, bool strict) {
    Json j;
    if (!ParseJson(text, j, error)) return false;
    JsonReadArchive a(j, JsonReadArchive::Mode::Values, strict);
    // A root that is not an object has already left a fault, and describe is then not run at all.
    if (a.Ok()) {
        describe(a);
        a.Finish();
    }
    if (!a.Ok()) {
        // Only the first fault is reported, even when describe met several.
        if (error) *error = a.Faults().front().jsonPath + ": " + a.Faults().front().what;
        return false;
    }
    return true;
}

}  // namespace engine
