#include "prefs_codec.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/log.h"

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

// Collects the root object's members as they complete. A member counts only once the text goes
// on past it (a comma and the next key, or the closing brace), so a number cut short by a
// truncation is never taken for the whole number.
class EntryCollector {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    explicit EntryCollector(Prefs::Contents& out) : out(out) {}

    std::string fault;
    bool closed = false;  // the root object's closing brace was read

    bool null() { return Leaf(Json(nullptr)); }
    bool boolean(bool v) { return Leaf(Json(v)); }
    bool number_integer(number_integer_t v) {
        if (depth == 1 && v >= std::numeric_limits<int32_t>::min() &&
            v <= std::numeric_limits<int32_t>::max())
            return Typed(static_cast<int32_t>(v));
        return Leaf(Json(v));
    }
    bool number_unsigned(number_unsigned_t v) {
        if (depth == 1 && v <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
            return Typed(static_cast<int32_t>(v));
        return Leaf(Json(v));
    }
    bool number_float(number_float_t v, const string_t& /*text*/) {
        if (depth == 1 && std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max())
            return Typed(static_cast<float>(v));
        return Leaf(Json(v));
    }
    bool string(string_t& v) {
        if (depth == 1) return Typed(std::move(v));
        return Leaf(Json(std::move(v)));
    }
    bool binary(binary_t& /*v*/) { return Leaf(Json()); }

    bool start_object(std::size_t /*size*/) {
        if (depth == 0) {
            if (rootDone) return Fail("more than one value at the top level");
            depth = 1;
            return true;
        }
        return Open(Json::object());
    }
    bool end_object() {
        if (depth == 1) {
            Commit();
            depth = 0;
            rootDone = closed = true;
            return true;
        }
        return Close();
    }
    bool start_array(std::size_t /*size*/) { return Open(Json::array()); }
    bool end_array() { return Close(); }
    bool key(string_t& k) {
        if (depth == 1) {
            Commit();
            memberKey = std::move(k);
        } else {
            open.back().key = std::move(k);
        }
        return true;
    }
    bool parse_error(std::size_t position, const std::string& /*token*/, const Json::exception& /*e*/) {
        if (fault.empty()) fault = "not valid JSON at byte " + std::to_string(position);
        return false;
    }

private:
    struct Node {
        Json value;
        std::string key;  // of the next member, in an object
    };

    bool Fail(std::string why) {
        fault = std::move(why);
        return false;
    }
    bool Typed(Prefs::Value v) {
        pending = PendingTyped{std::move(v)};
        return true;
    }
    // A value that is not a typed entry: part of a member being built, or a whole member kept as
    // JSON text.
    bool Leaf(Json v) {
        if (depth == 0) return Fail(std::string("the top level is ") + v.type_name() + ", not an object");
        if (depth == 1) {
            pending = PendingOther{v.dump()};
            return true;
        }
        Add(std::move(v));
        return true;
    }
    bool Open(Json container) {
        if (depth == 0)
            return Fail(std::string("the top level is ") + container.type_name() + ", not an object");
        if (depth >= Prefs::MaxNesting)
            return Fail("nested deeper than " + std::to_string(Prefs::MaxNesting) + " levels");
        open.push_back({std::move(container), {}});
        ++depth;
        return true;
    }
    bool Close() {
        Json done = std::move(open.back().value);
        open.pop_back();
        --depth;
        if (depth == 1) {
            pending = PendingOther{done.dump()};
        } else {
            Add(std::move(done));
        }
        return true;
    }
    void Add(Json v) {
        Node& top = open.back();
        if (top.value.is_object())
            top.value[top.key] = std::move(v);
        else
            top.value.push_back(std::move(v));
    }
    void Commit() {
        if (auto* t = std::get_if<PendingTyped>(&pending)) {
            out.others.erase(memberKey);
            out.values[memberKey] = std::move(t->value);
        } else if (auto* o = std::get_if<PendingOther>(&pending)) {
            out.values.erase(memberKey);
            out.others[memberKey] = std::move(o->text);
        }
        pending = std::monostate{};
    }

    struct PendingTyped {
        Prefs::Value value;
    };
    struct PendingOther {
        std::string text;
    };

    Prefs::Contents& out;
    int depth = 0;  // 1 inside the root object
    bool rootDone = false;
    std::vector<Node> open;  // containers of the member being read
    std::string memberKey;
    std::variant<std::monostate, PendingTyped, PendingOther> pending;
};

PrefsCodec::Parsed ParseInto(std::string_view text) {
    PrefsCodec::Parsed result;
    EntryCollector collector(result.entries);
    // nlohmann's parser keeps its own stack on the heap: only our limit bounds the depth.
    const bool ok = Json::sax_parse(text.begin(), text.end(), &collector);
    result.ok = ok && collector.closed && collector.fault.empty();
    result.fault = collector.fault;
    if (!result.ok && result.fault.empty()) result.fault = "not valid JSON";
    return result;
}

// A float written through its shortest decimal form reads back as the same float,
// and the file shows 0.1 rather than 0.10000000149011612.
double FloatForJson(float v) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    double d = v;
    std::from_chars(buf, res.ptr, d);
    return d;
}

Json ValueJson(const Prefs::Value& v) {
    if (const auto* i = std::get_if<int32_t>(&v)) return *i;
    if (const auto* f = std::get_if<float>(&v)) return FloatForJson(*f);
    return std::get<std::string>(v);
}

}  // namespace

PrefsCodec::Parsed PrefsCodec::Parse(std::string_view text) {
    return ParseInto(text);
}

Prefs::Contents PrefsCodec::Salvage(std::string_view text) {
    // Whatever came before the fault.
    Prefs::Contents out = ParseInto(text).entries;
    // The file holds one entry to a line, so the entries after the fault read on their own. A
    // line counts only when it ends the way a whole entry does: with a comma, or just before the
    // closing brace.
    std::vector<std::string_view> lines;
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    auto trim = [](std::string_view s) {
        while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
        while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
        return s;
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string_view line = trim(lines[i]);
        if (line.empty() || line.front() != '"') continue;
        if (line.back() == ',') {
            line.remove_suffix(1);
        } else {
            size_t next = i + 1;
            while (next < lines.size() && trim(lines[next]).empty()) ++next;
            if (next >= lines.size() || trim(lines[next]).substr(0, 1) != "}") continue;
        }
        Parsed one = ParseInto("{" + std::string(line) + "}");
        if (!one.ok || one.entries.values.size() + one.entries.others.size() != 1) continue;
        for (auto& [k, v] : one.entries.values)
            if (!out.values.count(k) && !out.others.count(k)) out.values[k] = std::move(v);
        for (auto& [k, v] : one.entries.others)
            if (!out.values.count(k) && !out.others.count(k)) out.others[k] = std::move(v);
    }
    return out;
}

std::string PrefsCodec::Encode(const Prefs::Contents& entries, const std::string& forFile) {
    // Keys in order, whichever map holds them.
    std::map<std::string, Json> sorted;
    for (const auto& [key, v] : entries.values) {
        if (const auto* f = std::get_if<float>(&v); f && !std::isfinite(*f)) {
            // JSON has no infinity or NaN; writing null would only be skipped on the next load.
            Log::Warning(
                Format("[Prefs] Not saving key \"{0}\" in {1}: {2} cannot be stored", key, forFile, *f));
            continue;
        }
        sorted[key] = ValueJson(v);
    }
    for (const auto& [key, text] : entries.others) {
        // Written by our own reader, so it parses and is no deeper than the limit.
        Json j = Json::parse(text, nullptr, false);
        if (!j.is_discarded()) sorted[key] = std::move(j);
    }
    Json root = Json::object();
    for (auto& [key, v] : sorted) root[key] = std::move(v);
    // Invalid UTF-8 in a string is replaced rather than failing the whole save.
    return root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::string PrefsCodec::ValueText(const Prefs::Value& value) {
    return ValueJson(value).dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace engine
