/*
 * Builds a complete PNG in memory, then writes it to disk in one go. Encode lays down the
 * signature, header, image data and end chunk in that order, and one helper gives each chunk its
 * length and checksum. Pixel rows are stored uncompressed inside a zlib stream, so the result is
 * slightly larger than the input.
 */
#include "engine/render/PngWriter.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace mf {

namespace {
const std::array<std::uint32_t, 256>& CrcTable() {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(std::uint8_t(v >> 24));
    out.push_back(std::uint8_t(v >> 16));
    out.push_back(std::uint8_t(v >> 8));
    out.push_back(std::uint8_t(v));
}

// The length counts only the data, while the checksum covers the type and the data, so start is
// taken after the length is written.
void Chunk(std::vector<std::uint8_t>& out, const char type[5],
           const std::vector<std::uint8_t>& data) {
    Put32(out, std::uint32_t(data.size()));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    Put32(out, PngWriter::Crc32(out.data() + start, out.size() - start));
}
}  // namespace

// Inverting on entry and on exit lets an earlier result be passed back as crc to continue over the
// next piece of data.
std::uint32_t PngWriter::Crc32(const std::uint8_t* data, size_t n, std::uint32_t crc) {
    const auto& t = CrcTable();
    crc = ~crc;
    for (size_t k = 0; k < n; ++k) crc = t[(crc ^ data[k]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

std::vector<std::uint8_t> PngWriter::Encode(const std::uint8_t* rgba, int w, int h) {
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> ihdr;
    Put32(ihdr, std::uint32_t(w));
    Put32(ihdr, std::uint32_t(h));
    ihdr.insert(ihdr.end(),
                {8, 6, 0, 0, 0});  // 8-bit RGBA, deflate, no filter method, no interlace
    Chunk(out, "IHDR", ihdr);

    // Raw scanlines, each led by filter type 0.
    size_t row = size_t(w) * 4;
    std::vector<std::uint8_t> raw;
    raw.reserve((row + 1) * size_t(h));
    for (int y = 0; y < h; ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), rgba + size_t(y) * row, rgba + size_t(y + 1) * row);
    }
    std::vector<std::uint8_t> z = {0x78, 0x01};
    size_t pos = 0;
    // A stored block's length has 16 bits, hence the 65535 limit, and is followed by its
    // complement. A 540x960 image has 2074560 raw bytes and takes 32 blocks, the last of 42975.
    // Testing at the end still emits one final block when raw is empty.
    do {
        size_t len = std::min<size_t>(65535, raw.size() - pos);
        bool last = pos + len == raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(std::uint8_t(len));
        z.push_back(std::uint8_t(len >> 8));
        z.push_back(std::uint8_t(~len));
        z.push_back(std::uint8_t(~len >> 8));
        z.insert(z.end(), raw.begin() + long(pos), raw.begin() + long(pos + len));
        pos += len;
    } while (pos < raw.size());
    std::uint32_t a = 1, b = 0;
    // Adler-32 runs over the uncompressed bytes, filter bytes included, not over the block
    // headers.
    for (std::uint8_t c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    Put32(z, (b << 16) | a);
    Chunk(out, "IDAT", z);
    Chunk(out, "IEND", {});
    return out;
}

bool PngWriter::Write(const std::string& path, const std::uint8_t* rgba, int w, int h,
                      std::string* error) {
    std::vector<std::uint8_t> png = Encode(rgba, w, h);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        if (error) *error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    // The file is closed even after a short write, and a failed close counts too, because buffered
    // bytes may reach the disk only then.
    ok = std::fclose(f) == 0 && ok;
    if (!ok && error) *error = "cannot write " + path;
    return ok;
}

}  // namespace mf
