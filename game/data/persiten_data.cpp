/*
 * Keeps unsigned numbers as decimal text through the inherited string methods, and gives the
 * caller's default when the text does not parse.
 */
#include "data/persiten_data.h"

#include <charconv>

namespace Morvo::Common::Data {

namespace {

template <class T>
T ParseOr(const std::string& text, T defaultValue) {
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number in range: "12" gives 12, while "12a" stops early and "-1",
    // or 4294967296 for uint32_t, is an error, so each yields the default.
    return ec == std::errc{} && end == text.data() + text.size() && !text.empty() ? value : defaultValue;
}

}  // namespace

uint32_t PersitenData::GetUInt(const std::string& key, uint32_t defaultValue) {
    return ParseOr(GetString(key), defaultValue);
}

void PersitenData::SetUInt(const std::string& key, uint32_t value) {
    SetString(key, std::to_string(value));
}

uint64_t PersitenData::GetULong(const std::string& key, uint64_t defaultValue) {
    return ParseOr(GetString(key), defaultValue);
}

void PersitenData::SetULong(const std::string& key, uint64_t value) {
    SetString(key, std::to_string(value));
}

}  // namespace Morvo::Common::Data
