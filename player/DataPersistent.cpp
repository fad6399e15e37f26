/*
 * Moves encoded records and pictures between memory and disk, and reports how each save went. A
 * save becomes a full path plus bytes and takes the first route that applies: the open SaveGroup,
 * the installed SaveWriter, or a write on the calling thread. The first two finish later, so the
 * outcome travels through a callback rather than the return value. Reads are limited in size, and
 * pictures then pass through a small PNG decoder that checks lengths before it copies. Paths
 * depend on one process-wide folder, which must be set before the first read or save.
 */
#include "player/DataPersistent.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "engine/AtomicFile.h"
#include "engine/DataFolder.h"
#include "engine/Log.h"
#include "engine/SaveGroup.h"
#include "engine/SaveWriter.h"
#include "engine/render/PngWriter.h"
#include "player/PlayerCatalog.h"

namespace mf {

namespace {
// A local static is built on first use, so the folder is available even to code running during
// static initialisation.
std::string& Folder() {
    static std::string folder = ".";
    return folder;
}

// PNG stores its numbers high byte first: 00 00 01 00 gives 256, whatever the machine's own byte
// order.
std::uint32_t Be32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           p[3];
}

// Decodes an 8-bit RGB or RGBA PNG whose image data is in stored deflate blocks (the form our
// own PNG writer produces); anything else is reported as unsupported.
std::optional<Texture2D> DecodePng(const std::vector<std::uint8_t>& f, std::string& error) {
    static const std::uint8_t kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (f.size() < 8 || std::memcmp(f.data(), kSig, 8) != 0) {
        error = "not a PNG file";
        return std::nullopt;
    }
    std::size_t pos = 8;
    int width = 0, height = 0, channels = 0;
    std::vector<std::uint8_t> z;
    // A chunk takes 12 bytes besides its data: length, type and checksum, four each. This
    // condition also keeps the subtraction in the next check from going below zero.
    while (pos + 12 <= f.size()) {
        const std::uint32_t len = Be32(&f[pos]);
        // Compared by subtraction, because adding 12 to a huge length could wrap around where
        // size_t has 32 bits.
        if (len > f.size() - pos - 12) {
            error = "PNG chunk runs past the end";
            return std::nullopt;
        }
        const std::string type(reinterpret_cast<const char*>(&f[pos + 4]), 4);
        const std::uint8_t* data = &f[pos + 8];
        // The header fields reach up to byte 12, so a shorter IHDR is passed over and the size
        // check after the loop rejects the file.
        if (type == "IHDR" && len >= 13) {
            width = static_cast<int>(Be32(data));
            height = static_cast<int>(Be32(data + 4));
            const int depth = data[8], colour = data[9];
            // Colour type 6 is RGBA and 2 is RGB; byte 12 is the interlace method, where 0 means
            // none.
            if (depth != 8 || (colour != 6 && colour != 2) || data[12] != 0) {
                error = "only 8-bit RGB and RGBA PNG images without interlacing are supported";
                return std::nullopt;
            }
            channels = colour == 6 ? 4 : 3;
        } else if (type == "IDAT") {
            // The IDAT chunks form one continuous zlib stream and a deflate block may cross their
            // borders, so they are joined before decoding.
            z.insert(z.end(), data, data + len);
        } else if (type == "IEND") {
            break;
        }
        pos += 12 + len;
    }
    // Also catches sizes of 2^31 and up, which turn negative in the cast to int. The ceiling keeps
    // the byte count below near 1.07 billion, so it cannot overflow.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384 || channels == 0) {
        error = "PNG header missing or of a bad size";
        return std::nullopt;
    }
    // zlib: two header bytes, deflate blocks, adler32.
    std::vector<std::uint8_t> raw;
    // Each row carries one filter byte before its pixels: a 2 by 3 RGBA picture has a stride of 9
    // and needs 27 bytes.
    const std::size_t stride = static_cast<std::size_t>(width) * channels + 1;
    const std::size_t want = stride * height;
    std::size_t zp = 2;
    if (z.size() < 2) {
        error = "PNG image data missing";
        return std::nullopt;
    }
    for (bool last = false; !last;) {
        if (zp >= z.size()) {
            error = "PNG image data truncated";
            return std::nullopt;
        }
        const std::uint8_t head = z[zp];
        // Bit 0 marks the last block and the next two bits give its type, of which 0 is stored,
        // uncompressed data.
        last = head & 1;
        if (((head >> 1) & 3) != 0) {
            error = "compressed PNG image data is not supported";
            return std::nullopt;
        }
        if (zp + 5 > z.size()) {
            error = "PNG image data truncated";
            return std::nullopt;
        }
        // A stored block gives its length low byte first, then the same 16 bits inverted: 5 bytes
        // read as 05 00 FA FF.
        const std::size_t n = z[zp + 1] | (z[zp + 2] << 8);
        const std::size_t nn = z[zp + 3] | (z[zp + 4] << 8);
        // The total is tested before the insert, so a damaged file cannot grow the buffer past
        // what its header calls for.
        if ((n ^ 0xffff) != nn || zp + 5 + n > z.size() || raw.size() + n > want) {
            error = "PNG image data damaged";
            return std::nullopt;
        }
        raw.insert(raw.end(), z.begin() + static_cast<std::ptrdiff_t>(zp + 5),
                   z.begin() + static_cast<std::ptrdiff_t>(zp + 5 + n));
        zp += 5 + n;
    }
    // The row pointers below rely on this exact size; a short buffer would be read past its end.
    if (raw.size() != want) {
        error = "PNG image data has the wrong size";
        return std::nullopt;
    }
    Texture2D t(width, height);
    const std::size_t bpp = static_cast<std::size_t>(channels);
    // The row above the first one counts as zeros, as the PNG filters require.
    std::vector<std::uint8_t> prev(stride - 1, 0), cur(stride - 1);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = &raw[static_cast<std::size_t>(y) * stride];
        const std::uint8_t filter = row[0];
        for (std::size_t i = 0; i + 1 < stride; ++i) {
            // The neighbours are the same channel of the pixel to the left, above, and above left,
            // taken from rows already decoded; left of the first pixel they are 0.
            const int a = i >= bpp ? cur[i - bpp] : 0, b = prev[i],
                      c = i >= bpp ? prev[i - bpp] : 0;
            int v = row[i + 1];
            switch (filter) {
                case 0:
                    break;
                case 1:
                    v += a;
                    break;
                case 2:
                    v += b;
                    break;
                case 3:
                    v += (a + b) / 2;
                    break;
                case 4: {
                    // The Paeth filter takes the neighbour nearest to a + b - c, ties going to a,
                    // then b. With a 10, b 20 and c 12 the estimate is 18, the distances are 8, 2
                    // and 6, and b is added.
                    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b),
                              pc = std::abs(p - c);
                    v += (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
                    break;
                }
                default:
                    error = "PNG row filter unknown";
                    return std::nullopt;
            }
            // Filter sums wrap modulo 256: 250 + 10 is stored as 4.
            cur[i] = static_cast<std::uint8_t>(v);
        }
        for (int x = 0; x < width; ++x) {
            std::uint8_t* px = &t.rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            const std::uint8_t* s = &cur[static_cast<std::size_t>(x) * bpp];
            px[0] = s[0];
            px[1] = s[1];
            px[2] = s[2];
            // A picture without alpha becomes fully opaque.
            px[3] = channels == 4 ? s[3] : 255;
        }
        // The finished row becomes the row above; the other buffer is overwritten completely in
        // the next pass.
        std::swap(prev, cur);
    }
    return t;
}
}  // namespace

void DataPersistent::SetPersistentDataPath(std::string folder) {
    Folder() = std::move(folder);
}
const std::string& DataPersistent::PersistentDataPath() {
    return Folder();
}

std::string DataPersistent::FullPath(std::string_view path, bool saveInPersistentFolder) {
    if (!saveInPersistentFolder) return std::string(path);
    return Folder() + "/" + std::string(path);
}

std::optional<std::vector<std::uint8_t>> DataPersistent::ReadFileBytes(const std::string& fullPath,
                                                                       std::string* error) {
    return DataFolder::ReadRegularFile(fullPath, kMaxSaveBytes, error);
}

void DataPersistent::LogReadFailure(const std::string& message) {
    Log::Error("{}", message);
}

void DataPersistent::LogStartingFresh(const std::string& message, const std::string* keptAs,
                                      const std::string* moveError) {
    // With neither pointer set there was no file to keep, an ordinary first start, so it is logged
    // as information and not as an error.
    if (keptAs)
        Log::Error("{}; kept it as {}, starting a fresh record", message, *keptAs);
    else if (moveError)
        Log::Error("{}; {}; starting a fresh record", message, *moveError);
    else
        Log::Info("{}; starting a fresh record", message);
}

const PlayerCatalog& DataPersistent::CurrentCatalog() {
    return PlayerCatalog::Current();
}

void DataPersistent::LogOutOfRange(const std::string& fullPath, const std::string& change) {
    Log::Warn("{}: {}", fullPath, change);
}

// Overload resolution picks the hook by record type. These three fill in from the current catalog;
// the ones defined in the header do nothing.
void DataPersistent::AfterRead(UserData& r) {
    r.OnDeserialized(PlayerCatalog::Current());
}
void DataPersistent::AfterRead(CollectionData& r) {
    r.OnDeserialized(PlayerCatalog::Current());
}
void DataPersistent::AfterRead(UserShopData& r) {
    r.OnDeserialized(PlayerCatalog::Current());
}

namespace {
void Report(const std::string& full, const std::optional<std::string>& error, SaveStatus* status) {
    if (error)
        Log::Error("Saving {} failed: {}", full, *error);
    else
        Log::Info("Saving {} success!", full);
    // Stored on success too, so a later good save clears an earlier failure. The release order
    // pairs with an acquiring read on another thread.
    if (status) status->failed.store(error.has_value(), std::memory_order_release);
}
}  // namespace

bool DataPersistent::SaveBytes(std::string_view path, std::span<const std::uint8_t> bytes,
                               bool saveInPersistentFolder, std::shared_ptr<SaveStatus> status) {
    const std::string full = FullPath(path, saveInPersistentFolder);
    // Captured by value because it may run on the writer thread after this call has returned; the
    // shared pointer keeps the status alive until then.
    auto report = [full, status](const std::optional<std::string>& error) {
        Report(full, error, status.get());
    };
    // Part of an action that saves several files: they land together when it commits.
    if (SaveGroup* group = SaveGroup::Open()) {
        // The group is asked before the writer, otherwise one file of a joint action could land
        // without the others. The bytes are copied because the span is only borrowed from the
        // caller.
        group->Add(full, std::vector<std::uint8_t>(bytes.begin(), bytes.end()), report);
        return true;
    }
    if (SaveWriter* writer = SaveWriter::main()) {
        writer->Submit(full, std::vector<std::uint8_t>(bytes.begin(), bytes.end()), report);
        return true;
    }
    // The entry carries an empty callback, as the result is at hand and is reported directly
    // below, once.
    const std::optional<std::string> error =
        SaveWriter::WriteNow({{full, std::vector<std::uint8_t>(bytes.begin(), bytes.end()), {}}});
    Report(full, error, status.get());
    return !error;
}

bool DataPersistent::SaveBytesNow(std::string_view path, std::span<const std::uint8_t> bytes,
                                  bool saveInPersistentFolder) {
    const std::string full = FullPath(path, saveInPersistentFolder);
    // Passes by both an open group and the writer, so the result tells what happened on disk.
    const std::optional<std::string> error = AtomicFile::Write(full, bytes);
    Report(full, error, nullptr);
    return !error;
}

void DataPersistent::ClearData(std::string_view path, bool saveInPersistentFolder) {
    std::error_code ec;
    // The error_code form does not throw; a missing file and a failed removal both pass silently.
    std::filesystem::remove(FullPath(path, saveInPersistentFolder), ec);
}

namespace {
// Names tried for a file set aside in the same second; past them the file stays where it is.
constexpr int kMaxKeptAside = 100;
}  // namespace

std::optional<std::string> DataPersistent::MoveAside(std::string_view path,
                                                     bool saveInPersistentFolder,
                                                     std::int64_t unixSeconds, std::string* error) {
    const std::string full = FullPath(path, saveInPersistentFolder);
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    // UTC keeps the stamp independent of the device's time zone; 0 seconds gives 19700101T000000Z.
    gmtime_r(&t, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &tm);
    std::string target = full + ".unreadable-" + stamp;
    std::error_code ec;
    // The first file has no number, so the next one in the same second ends in -2.
    for (int n = 2; std::filesystem::exists(target, ec) && n < kMaxKeptAside; ++n)
        target = full + ".unreadable-" + stamp + "-" + std::to_string(n);
    // The target lies in the same folder, so this changes only the name and copies no data.
    if (std::rename(full.c_str(), target.c_str()) != 0) {
        if (error) *error = "cannot rename " + full + " to " + target + ": " + std::strerror(errno);
        return std::nullopt;
    }
    return target;
}

bool DataPersistent::SaveTexture2D(std::string_view path, const Texture2D& texture,
                                   bool saveInPersistentFolder) {
    // The encoder gets a bare pointer and the dimensions, so the buffer must hold exactly four
    // bytes per pixel: 2 by 3 needs 24.
    if (texture.width <= 0 || texture.height <= 0 ||
        texture.rgba.size() != static_cast<std::size_t>(texture.width) * texture.height * 4) {
        Log::Error("Saving {} failed: the texture has no pixels",
                   FullPath(path, saveInPersistentFolder));
        return false;
    }
    const std::vector<std::uint8_t> png =
        PngWriter::Encode(texture.rgba.data(), texture.width, texture.height);
    return SaveBytes(path, png, saveInPersistentFolder);
}

std::optional<Texture2D> DataPersistent::ReadTexture2D(std::string_view path, int /*width*/,
                                                       int /*height*/,
                                                       bool saveInPersistentFolder) {
    const std::string full = FullPath(path, saveInPersistentFolder);
    std::string error;
    // The kMaxSaveBytes limit applies to pictures as well as records.
    auto bytes = ReadFileBytes(full, &error);
    if (!bytes) {
        // An empty text means the file does not exist, which gets its own message here.
        Log::Error("{}", error.empty() ? "Could not find file \"" + full + "\"" : error);
        return std::nullopt;
    }
    auto t = DecodePng(*bytes, error);
    if (!t) Log::Error("{}: {}", full, error);
    return t;
}

}  // namespace mf
