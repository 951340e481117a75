/*
 * Turns a block of RGB bytes into a complete PNG or BMP in memory, then writes it out in one go.
 * WriteImage checks the size of the input before either encoder runs, and both index the pixels
 * relying on that check. PNG numbers are stored big-endian and BMP numbers little-endian, hence
 * the two Put helpers.
 */
#include "image_file.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>

namespace engine::sdl {

namespace {

// The CRC-32 that PNG uses, one table lookup per byte; the table is built on the first call.
// Inverting on entry and exit lets an earlier result be passed as crc to continue over more data.
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void PutBig32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v >> 24));
    out.push_back(uint8_t(v >> 16));
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

void PutLittle(std::vector<uint8_t>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// The length counts the data alone, while the checksum covers type and data but not the length, so
// start is taken after the length is written.
void Chunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
    PutBig32(out, static_cast<uint32_t>(data.size()));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBig32(out, Crc32(out.data() + start, out.size() - start));
}

std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint8_t>& rgb) {
    std::vector<uint8_t> raw;
    size_t row = size_t(width) * 3;
    raw.reserve((row + 1) * size_t(height));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // no filter
        raw.insert(raw.end(), rgb.begin() + std::ptrdiff_t(row * y),
                   rgb.begin() + std::ptrdiff_t(row * (y + 1)));
    }

    // A zlib stream of stored deflate blocks: valid everywhere, only larger than compressed.
    std::vector<uint8_t> z = {0x78, 0x01};
    // Each block holds at most 65535 bytes, the limit of its 16-bit length. At 540 × 960 raw has
    // 1621 × 960 = 1,556,160 bytes, which makes 23 full blocks and a last one of 48,855.
    for (size_t at = 0; at < raw.size() || at == 0;) {
        size_t n = std::min<size_t>(65535, raw.size() - at);
        bool last = at + n == raw.size();
        z.push_back(last ? 1 : 0);
        PutLittle(z, uint32_t(n), 2);
        // The format wants each length followed by its complement as a check.
        PutLittle(z, uint32_t(~n & 0xFFFF), 2);
        z.insert(z.end(), raw.begin() + std::ptrdiff_t(at), raw.begin() + std::ptrdiff_t(at + n));
        at += n;
        if (last) break;
    }
    // Adler-32 over the unpacked bytes, filter bytes included; zlib ends with it, big-endian
    // unlike the block lengths.
    uint32_t a = 1, b = 0;
    for (uint8_t v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    PutBig32(z, (b << 16) | a);

    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    PutBig32(header, uint32_t(width));
    PutBig32(header, uint32_t(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, no interlace
    Chunk(out, "IHDR", header);
    Chunk(out, "IDAT", z);
    Chunk(out, "IEND", {});
    return out;
}

std::vector<uint8_t> EncodeBmp(int width, int height, const std::vector<uint8_t>& rgb) {
    // BMP rows are padded to a multiple of 4 bytes: at width 5, 15 bytes become 16.
    size_t stride = (size_t(width) * 3 + 3) & ~size_t(3);
    uint32_t pixelBytes = uint32_t(stride * size_t(height));
    std::vector<uint8_t> out = {'B', 'M'};
    // The pixels begin after 54 bytes, a 14-byte file header and a 40-byte info header.
    PutLittle(out, 54 + pixelBytes, 4);
    PutLittle(out, 0, 4);
    PutLittle(out, 54, 4);
    PutLittle(out, 40, 4);
    PutLittle(out, uint32_t(width), 4);
    // A positive height is what declares the rows bottom-up, so it must agree with the loop below.
    PutLittle(out, uint32_t(height), 4);
    PutLittle(out, 1, 2);
    PutLittle(out, 24, 2);
    PutLittle(out, 0, 4);
    PutLittle(out, pixelBytes, 4);
    PutLittle(out, 2835, 4);  // 72 dpi
    PutLittle(out, 2835, 4);
    PutLittle(out, 0, 4);
    PutLittle(out, 0, 4);
    for (int y = height - 1; y >= 0; --y) {  // BMP rows go bottom-up, in BGR order
        const uint8_t* p = rgb.data() + size_t(y) * size_t(width) * 3;
        for (int x = 0; x < width; ++x) out.insert(out.end(), {p[3 * x + 2], p[3 * x + 1], p[3 * x]});
        out.resize(out.size() + stride - size_t(width) * 3, 0);
    }
    return out;
}

bool EndsWithPng(const std::string& path) {
    if (path.size() < 4) return false;
    std::string ext = path.substr(path.size() - 4);
    // Case is ignored, so ".PNG" counts too. The unsigned char matters: tolower is undefined for
    // negative values.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".png";
}

}  // namespace

bool WriteImage(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb) {
    // Widened to size_t before multiplying, so large sizes do not overflow int. Surplus bytes in
    // rgb are ignored.
    if (width <= 0 || height <= 0 || rgb.size() < size_t(width) * size_t(height) * 3) return false;
    std::vector<uint8_t> bytes =
        EndsWithPng(path) ? EncodePng(width, height, rgb) : EncodeBmp(width, height, rgb);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(file);
}

}  // namespace engine::sdl
