#pragma once
// Block cipher and text encodings for stored data. Bytes travel in std::string.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// AES-256 in ECB mode with PKCS#7 padding: what other tools call "aes-256-ecb".
class Aes256Ecb {
public:
    static constexpr size_t KeySize = 32;
    using Key = std::array<uint8_t, KeySize>;

    explicit Aes256Ecb(const Key& key) : key(key) {}

    std::string Encrypt(std::string_view plain) const;
    // nullopt when the text is not a whole number of blocks or its padding is wrong
    // (a different key, or a damaged value).
    std::optional<std::string> Decrypt(std::string_view cipher) const;

private:
    Key key;
};

// Standard Base64 (RFC 4648 alphabet, '=' padding, no line breaks).
std::string Base64Encode(std::string_view bytes);
// nullopt for text that is not Base64.
std::optional<std::string> Base64Decode(std::string_view text);

std::array<uint8_t, 32> Sha256(std::string_view bytes);

}  // namespace engine
