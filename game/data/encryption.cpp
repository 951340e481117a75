/*
 * Enciphers strings and four-byte numbers into storable text and reads them back. A number's
 * little-endian bytes are first written as Base64, and that text then goes the same way as any
 * string, so it is encoded twice. The key comes from the application identifier, and the cipher
 * made with it is kept in the game state and rebuilt when the identifier changes. On the way back,
 * input that fails at a decoding step gives nullopt rather than a made-up value.
 */
#include "data/encryption.h"

#include <algorithm>
#include <cstring>

#include "core/game_state.h"
#include "engine/runtime.h"

namespace Morvo::Common::Data {

namespace {

// The stored byte order is little-endian whatever the machine's.
template <class T>
std::string LittleEndianBytes(T value) {
    static_assert(sizeof(T) == 4);
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    std::string out(4, '\0');
    // Shifting takes the lowest byte first on any machine: the int 258 (0x102) becomes the bytes
    // 02 01 00 00.
    for (int i = 0; i < 4; ++i) out[static_cast<size_t>(i)] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    return out;
}

template <class T>
std::optional<T> FromLittleEndian(std::string_view bytes) {
    // Valid Base64 can decode to any length, so anything but exactly four bytes is refused before
    // the loop indexes it.
    if (bytes.size() != 4) return std::nullopt;
    uint32_t bits = 0;
    // The cast through uint8_t keeps a byte of 0x80 or more from being sign-extended over the
    // higher bits.
    for (int i = 0; i < 4; ++i)
        bits |= uint32_t(static_cast<uint8_t>(bytes[static_cast<size_t>(i)])) << (8 * i);
    T value;
    std::memcpy(&value, &bits, 4);
    return value;
}

}  // namespace

engine::Aes256Ecb::Key Encryption::KeyFor(std::string_view appId) {
    // Counted in UTF-16 units, each non-ASCII unit written as '?', the way the identifier's
    // characters come out of an ASCII encoder on the platforms this key format began on.
    std::string units;
    for (size_t i = 0; i < appId.size();) {
        const auto c = static_cast<uint8_t>(appId[i]);
        if (c < 0x80) {
            units += static_cast<char>(c);
            ++i;
            continue;
        }
        // The lead byte tells how long the UTF-8 sequence is. A stray continuation byte counts as
        // one, so the loop always advances.
        const size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        units += length == 4 ? "??" : "?";  // beyond the basic plane: a surrogate pair
        i += length;
    }
    engine::Aes256Ecb::Key key;
    key.fill(static_cast<uint8_t>(KeyFill));
    // The last unit is dropped and at most 31 are used: "abc" sets two key bytes and leaves the
    // other 30 as fill. The empty check keeps size() - 1 from wrapping round.
    const size_t used = units.empty() ? 0 : std::min<size_t>(31, units.size() - 1);
    for (size_t i = 0; i < used; ++i) key[i] = static_cast<uint8_t>(units[i]);
    return key;
}

std::string Encryption::ApplicationId() {
    if (auto* run = GameState::Run()) return run->Options().appId;
    // With no current run, the identifier is the one in default-constructed options.
    return engine::RuntimeOptions{}.appId;
}

const engine::Aes256Ecb& Encryption::Cipher() {
    std::string appId = ApplicationId();
    std::optional<Provider>& provider = GameState::Get<std::optional<Provider>>();
    if (!provider || provider->appId != appId) {
        // The key has to be derived before the next line moves appId away.
        const auto key = KeyFor(appId);
        provider.emplace(Provider{std::move(appId), engine::Aes256Ecb(key)});
    }
    return provider->cipher;
}

std::string Encryption::EncryptString(std::string_view plain) {
    return engine::Base64Encode(Cipher().Encrypt(plain));
}

std::optional<std::string> Encryption::DecryptString(std::string_view cipher) {
    auto bytes = engine::Base64Decode(cipher);
    if (!bytes) return std::nullopt;
    return Cipher().Decrypt(*bytes);
}

std::string Encryption::EncryptFloat(float value) {
    return EncryptString(engine::Base64Encode(LittleEndianBytes(value)));
}

std::optional<float> Encryption::DecryptFloat(std::string_view cipher) {
    auto text = DecryptString(cipher);
    if (!text) return std::nullopt;
    auto bytes = engine::Base64Decode(*text);
    return bytes ? FromLittleEndian<float>(*bytes) : std::nullopt;
}

std::string Encryption::EncryptInt(int32_t value) {
    return EncryptString(engine::Base64Encode(LittleEndianBytes(value)));
}

std::optional<int32_t> Encryption::DecryptInt(std::string_view cipher) {
    auto text = DecryptString(cipher);
    if (!text) return std::nullopt;
    auto bytes = engine::Base64Decode(*text);
    return bytes ? FromLittleEndian<int32_t>(*bytes) : std::nullopt;
}

}  // namespace Morvo::Common::Data
