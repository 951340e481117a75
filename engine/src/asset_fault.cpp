/*
 * Makes arbitrary bytes printable on one line by turning ASCII controls into visible escapes.
 * Printable goes further: it walks the text a character at a time, has Utf8Length check each
 * non-ASCII sequence, and escapes the bytes that fail. AssetFault::Line passes the whole joined
 * message through EscapeControls, so a line break in a file name or JSON path cannot split it.
 */
#include "engine/asset_fault.h"

#include <cstdint>
#include <cstdio>

namespace engine {

namespace {

void Escape(unsigned char c, std::string& out) {
    switch (c) {
        case '\n':
            out += "\\n";
            return;
        case '\r':
            out += "\\r";
            return;
        case '\t':
            out += "\\t";
            return;
        case '\0':
            out += "\\0";
            return;
        default: {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
}

bool IsControl(unsigned char c) {
    return c < 0x20 || c == 0x7f;
}

// Bytes in the UTF-8 sequence starting at text[i], or 0 when it is not one.
size_t Utf8Length(std::string_view text, size_t i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    size_t n = 0;
    uint32_t min = 0;
    if (c >= 0xc2 && c <= 0xdf) {
        n = 2, min = 0x80;
    } else if (c >= 0xe0 && c <= 0xef) {
        n = 3, min = 0x800;
    } else if (c >= 0xf0 && c <= 0xf4) {
        n = 4, min = 0x10000;
    } else {
        return 0;
    }
    if (i + n > text.size()) return 0;
    // Keeps the lead byte's payload bits: with n = 3 the mask is 0x0f, so e2 82 ac builds up 0x2,
    // 0x82, 0x20ac.
    uint32_t cp = c & (0x7f >> n);
    for (size_t k = 1; k < n; ++k) {
        const unsigned char d = static_cast<unsigned char>(text[i + k]);
        if ((d & 0xc0) != 0x80) return 0;
        cp = (cp << 6) | (d & 0x3f);
    }
    // `min` refuses overlong forms: e0 80 80 decodes to 0, below 0x800.
    if (cp < min || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return 0;
    // C1 controls (U+0080 … U+009F) act on terminals like the C0 ones.
    if (cp >= 0x80 && cp <= 0x9f) return 0;
    return n;
}

}  // namespace

std::string Printable(std::string_view text, size_t maxChars) {
    std::string out;
    size_t chars = 0;
    for (size_t i = 0; i < text.size();) {
        // The limit counts source characters, not output bytes: an escape such as \x1b uses up
        // one. The ellipsis comes only when text remains.
        if (chars == maxChars) {
            out += "…";
            break;
        }
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Doubled so that a literal backslash in the text cannot be mistaken for an escape written
        // here.
        if (c == '\\') {
            out += "\\\\";
            ++i;
        } else if (c < 0x80) {
            if (IsControl(c))
                Escape(c, out);
            else
                out += char(c);
            ++i;
        } else if (size_t n = Utf8Length(text, i)) {
            out.append(text.substr(i, n));
            i += n;
        } else {
            // Advances one byte only, so a valid character right after a broken lead byte is still
            // found.
            Escape(c, out);
            ++i;
        }
        ++chars;
    }
    return out;
}

std::string Quoted(std::string_view text, size_t maxChars) {
    return "\"" + Printable(text, maxChars) + "\"";
}

std::string EscapeControls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (IsControl(c))
            Escape(c, out);
        else
            out += ch;
    }
    return out;
}

std::string AssetFault::Line() const {
    return EscapeControls(file + (jsonPath.empty() ? "" : ": " + jsonPath) + ": " + what);
}

}  // namespace engine
