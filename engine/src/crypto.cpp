/*
 * Wraps OpenSSL's EVP functions for AES-256-ECB with padding, Base64 and SHA-256, with strings as
 * byte buffers. Encrypt and Decrypt share Run, which differs between them only in a direction
 * flag. Input that cannot be decrypted or decoded comes back as nullopt, while a failed encryption
 * or encoding gives an empty string.
 */
#include "engine/crypto.h"

#include <openssl/evp.h>

#include <memory>

namespace engine {

namespace {

struct CipherCtxFree {
    // Frees the context on every way out of Run, early returns included.
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree>;

// One pass through EVP; encrypt or decrypt, padding on. nullopt when OpenSSL refuses.
std::optional<std::string> Run(const Aes256Ecb::Key& key, std::string_view in, bool encrypt) {
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return std::nullopt;
    // ECB uses no initialisation vector, hence the last nullptr; padding is on by EVP's default.
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_ecb(), nullptr, key.data(), nullptr, encrypt ? 1 : 0) != 1)
        return std::nullopt;
    // Padding adds 1 to 16 bytes, so one spare block is enough: 16 bytes of input encrypt to 32.
    std::string out(in.size() + 16, '\0');
    int written = 0;
    int finalBytes = 0;
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_CipherUpdate(ctx.get(), dst, &written, reinterpret_cast<const unsigned char*>(in.data()),
                         static_cast<int>(in.size())) != 1)
        return std::nullopt;
    // Writes behind what the update produced. When decrypting, bad padding shows up only here,
    // often the sign of a wrong key.
    if (EVP_CipherFinal_ex(ctx.get(), dst + written, &finalBytes) != 1) return std::nullopt;
    out.resize(static_cast<size_t>(written + finalBytes));
    return out;
}

bool IsBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

}  // namespace

std::string Aes256Ecb::Encrypt(std::string_view plain) const {
    // Encrypting with a valid key and padding on cannot fail short of memory exhaustion.
    return Run(key, plain, true).value_or(std::string{});
}

std::optional<std::string> Aes256Ecb::Decrypt(std::string_view cipher) const {
    // Padded output is never empty and comes in whole 16-byte blocks, so other sizes are refused
    // at once.
    if (cipher.empty() || cipher.size() % 16 != 0) return std::nullopt;
    return Run(key, cipher, false);
}

std::string Base64Encode(std::string_view bytes) {
    // Four characters for each started group of three bytes, plus the terminating zero
    // EVP_EncodeBlock writes: 4 bytes need 8 + 1. The resize below drops that zero.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(n < 0 ? 0 : static_cast<size_t>(n));
    return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
    // EVP_DecodeBlock skips surrounding blanks and keeps the padding's zero bytes, so the
    // strict shape is checked here and the padding taken off afterwards.
    if (text.size() % 4 != 0) return std::nullopt;
    // At most two '=' count as padding; a third fails the alphabet check below.
    size_t padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
    for (size_t i = 0; i + padding < text.size(); ++i)
        if (!IsBase64Char(text[i])) return std::nullopt;
    if (text.empty()) return std::string{};
    std::string out(text.size() / 4 * 3, '\0');
    int n =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0 || static_cast<size_t>(n) < padding) return std::nullopt;
    // "TQ==" decodes to 3 bytes with a padding of 2, which leaves 1.
    out.resize(static_cast<size_t>(n) - padding);
    return out;
}

std::array<uint8_t, 32> Sha256(std::string_view bytes) {
    std::array<uint8_t, 32> digest{};
    unsigned int size = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, EVP_sha256(), nullptr);
    return digest;
}

}  // namespace engine
