#pragma once
// The cipher behind the secure preferences: AES-256-ECB with PKCS#7 padding and standard
// Base64, keyed from the application identifier. It keeps entries from being read or edited
// by hand; it is no protection against anyone who knows the identifier.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/crypto.h"

namespace Morvo::Common::Data {

class Encryption {
public:
    // Pads the identifier to a whole key. Entries written with one fill are unreadable with another.
    static constexpr char KeyFill = '*';

    // The identifier's first characters (at most 31, never its last), padded to 32, as ASCII.
    static engine::Aes256Ecb::Key KeyFor(std::string_view appId);
    // The identifier of the running application (RuntimeOptions::appId).
    static std::string ApplicationId();

    static std::string EncryptString(std::string_view plain);
    // nullopt when the text is not Base64 or does not decipher under this application's key.
    static std::optional<std::string> DecryptString(std::string_view cipher);
    // The value's little-endian bytes, as Base64, enciphered as a string.
    static std::string EncryptFloat(float value);
    static std::optional<float> DecryptFloat(std::string_view cipher);
    static std::string EncryptInt(int32_t value);
    static std::optional<int32_t> DecryptInt(std::string_view cipher);

private:
    // Built on first use in each run. Remembers the identifier it was keyed with, so a run with
    // another identifier (a test, a tool) never reuses a stale key.
    struct Provider {
        std::string appId;
        engine::Aes256Ecb cipher;
    };
    static const engine::Aes256Ecb& Cipher();
};

}  // namespace Morvo::Common::Data
