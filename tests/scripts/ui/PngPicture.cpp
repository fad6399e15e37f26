// png-picture FILE... : checks that each screenshot holds a real picture. Reads the PNGs our
// writer makes (8-bit RGBA, filter 0, stored deflate blocks), and fails when a file cannot be
// read, or when it is one flat colour or nearly so (fewer than MIN distinct colours, default 16).
// Usage: png-picture [--min N] FILE...

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

// PNG integers are stored most significant byte first, so the bytes 00 00 01 00 give 256 whatever
// the host's byte order. Each byte is widened before its shift, because a plain uint8_t promotes
// to signed int and p[0] << 24 could overflow it.
std::uint32_t Be32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           std::uint32_t(p[3]);
}

// The number of distinct RGBA colours, or -1 with why set.
long CountColours(const std::string& path, std::string& why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "cannot open";
        return -1;
    }
    std::vector<std::uint8_t> f((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
    static const std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (f.size() < 8 || std::memcmp(f.data(), sig, 8) != 0) {
        why = "not a PNG file";
        return -1;
    }
    std::uint32_t w = 0, h = 0;
    std::vector<std::uint8_t> z;
    size_t at = 8;
    // A chunk is a 4-byte length, a 4-byte type, its data and a 4-byte CRC, hence 12 bytes besides
    // the data. The CRC is stepped over, not compared.
    while (at + 12 <= f.size()) {
        std::uint32_t len = Be32(&f[at]);
        if (at + 12 + size_t(len) > f.size()) {
            why = "truncated chunk";
            return -1;
        }
        std::string type(reinterpret_cast<const char*>(&f[at + 4]), 4);
        const std::uint8_t* data = &f[at + 8];
        if (type == "IHDR") {
            // The length test comes first so that bytes 8 (bit depth) and 9 (colour type, 6 for
            // RGBA) are known to lie inside the chunk.
            if (len < 13 || data[8] != 8 || data[9] != 6) {
                why = "not 8-bit RGBA";
                return -1;
            }
            w = Be32(data);
            h = Be32(data + 4);
        } else if (type == "IDAT") {
            // PNG may split the compressed stream between IDAT chunks at any byte, so the pieces
            // are joined before any block is parsed.
            z.insert(z.end(), data, data + len);
        } else if (type == "IEND") {
            break;
        }
        at += 12 + len;
    }
    if (w == 0 || h == 0 || z.size() < 2) {
        why = "no image data";
        return -1;
    }
    // zlib header, then stored blocks: BFINAL/BTYPE byte, LEN, NLEN, bytes.
    std::vector<std::uint8_t> raw;
    size_t p = 2;
    for (bool last = false; !last;) {
        if (p + 5 > z.size()) {
            why = "truncated deflate data";
            return -1;
        }
        last = (z[p] & 1) != 0;
        if ((z[p] >> 1 & 3) != 0) {
            why = "compressed blocks (only stored blocks are read)";
            return -1;
        }
        // Deflate lengths are little-endian, unlike chunk lengths: 00 04 means 1024. One block
        // holds at most 65535 bytes, so larger images need several.
        size_t n = size_t(z[p + 1]) | size_t(z[p + 2]) << 8;
        p += 5;
        if (p + n > z.size()) {
            why = "truncated stored block";
            return -1;
        }
        raw.insert(raw.end(), z.begin() + long(p), z.begin() + long(p + n));
        p += n;
    }
    // Each row is one filter byte plus four bytes per pixel, so a width of 100 gives 401.
    size_t stride = size_t(w) * 4 + 1;
    if (raw.size() < stride * h) {
        why = "too little image data";
        return -1;
    }
    std::set<std::uint32_t> colours;
    for (std::uint32_t y = 0; y < h; ++y) {
        const std::uint8_t* row = &raw[y * stride];
        // With any other filter the bytes are differences from neighbouring pixels, and counting
        // them would not count colours.
        if (row[0] != 0) {
            why = "row filters are not read";
            return -1;
        }
        // All four channels form the key, so pixels that differ in alpha alone count as two
        // colours.
        for (std::uint32_t x = 0; x < w; ++x) colours.insert(Be32(row + 1 + x * 4));
    }
    return long(colours.size());
}

}  // namespace

int main(int argc, char** argv) {
    long min = 16;
    int first = 1;
    if (argc > 2 && std::string(argv[1]) == "--min") {
        min = std::stol(argv[2]);
        first = 3;
    }
    if (first >= argc) {
        std::fprintf(stderr, "usage: png-picture [--min N] FILE...\n");
        return 2;
    }
    int rc = 0;
    // A bad file sets rc to 1 but the loop goes on, so one run reports on every file named.
    for (int k = first; k < argc; ++k) {
        std::string why;
        long n = CountColours(argv[k], why);
        if (n < 0) {
            std::fprintf(stderr, "%s: %s\n", argv[k], why.c_str());
            rc = 1;
        } else if (n < min) {
            std::fprintf(stderr, "%s: only %ld colours, not a real picture\n", argv[k], n);
            rc = 1;
        } else {
            std::printf("%s: %ld colours\n", argv[k], n);
        }
    }
    return rc;
}
