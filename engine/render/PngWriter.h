// Writes RGBA pixels as a PNG file without a compression library: the image data goes into
// "stored" (uncompressed) deflate blocks, which every PNG reader accepts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mf {

class PngWriter {
public:
    // rgba: width*height*4 bytes, rows top to bottom.
    static std::vector<std::uint8_t> Encode(const std::uint8_t* rgba, int width, int height);
    // Returns false (and sets error) when the file cannot be written.
    static bool Write(const std::string& path, const std::uint8_t* rgba, int width, int height,
                      std::string* error = nullptr);
    static std::uint32_t Crc32(const std::uint8_t* data, size_t n, std::uint32_t crc = 0);
};

}  // namespace mf
