#pragma once
// Unsigned numbers in the secure preferences, kept as their decimal text.
#include <cstdint>
#include <string>

#include "data/secure_player_prefs.h"

namespace Morvo::Common::Data {

class PersitenData : public SecurePlayerPrefs {
public:
    static uint32_t GetUInt(const std::string& key, uint32_t defaultValue = 0);
    static void SetUInt(const std::string& key, uint32_t value);
    static uint64_t GetULong(const std::string& key, uint64_t defaultValue = 0);
    static void SetULong(const std::string& key, uint64_t value);
};

}  // namespace Morvo::Common::Data
