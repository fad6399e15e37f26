#include "engine/DataFolder.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

#include "engine/Log.h"

namespace mf {

namespace fs = std::filesystem;

namespace {
DataFolder* g_main = nullptr;

bool WriteAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}
}  // namespace

DataFolder::DataFolder(fs::path root) : root_(std::move(root)) {
    fs::create_directories(root_);
}

bool DataFolder::IsValidName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0') return false;
    return true;
}

fs::path DataFolder::PathOf(std::string_view name) const {
    if (!IsValidName(name))
        throw std::invalid_argument("not a plain file name: \"" + std::string(name) + "\"");
    return root_ / std::string(name);
}

bool DataFolder::Exists(std::string_view name) const {
    if (!IsValidName(name)) return false;
    std::error_code ec;
    return fs::is_regular_file(PathOf(name), ec);
}

std::optional<std::vector<uint8_t>> DataFolder::Read(std::string_view name) const {
    if (!IsValidName(name)) return std::nullopt;
    std::ifstream in(PathOf(name), std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

std::optional<std::string> DataFolder::ReadText(std::string_view name) const {
    auto bytes = Read(name);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

bool DataFolder::Write(std::string_view name, std::span<const uint8_t> bytes) const {
    if (!IsValidName(name)) {
        Log::Error("refused to write \"{}\": not a plain file name", name);
        return false;
    }
    return WriteFileAtomic(PathOf(name), bytes);
}

bool DataFolder::WriteText(std::string_view name, std::string_view text) const {
    return Write(name, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

bool DataFolder::Delete(std::string_view name) const {
    if (!IsValidName(name)) return false;
    std::error_code ec;
    return fs::remove(PathOf(name), ec);
}

bool DataFolder::WriteFileAtomic(const fs::path& path, std::span<const uint8_t> bytes) {
    fs::path dir = path.parent_path();
    if (dir.empty()) dir = ".";
    // Appended piece by piece: "." + name trips a false -Wrestrict of GCC 12 at -O3.
    std::string hidden = ".";
    hidden += path.filename().string();
    hidden += ".tmpXXXXXX";
    std::string tmpl = (dir / hidden).string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    int fd = ::mkstemp(buf.data());
    if (fd < 0) {
        Log::Error("cannot write {}: cannot create a temporary file", path.string());
        return false;
    }
    std::string tmp(buf.data());
    bool ok = WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = ::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) {
        Log::Error("cannot write {}", path.string());
        ::unlink(tmp.c_str());
        return false;
    }
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool DataFolder::WriteFileAtomic(const fs::path& path, std::string_view text) {
    return WriteFileAtomic(path, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

fs::path DataFolder::DefaultPath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return fs::path(xdg) / "MergeFront";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / "MergeFront";
    return fs::path("data");
}

DataFolder* DataFolder::main() {
    return g_main;
}
void DataFolder::Install(DataFolder* folder) {
    g_main = folder;
}

}  // namespace mf
