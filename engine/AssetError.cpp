/*
 * Builds the one-line message from file, path and reason, and also keeps the three parts for
 * callers that want them separately.
 */
#include "engine/AssetError.h"

namespace mf {

namespace {
std::string Compose(const std::string& file, const std::string& path, const std::string& reason) {
    std::string s = file.empty() ? std::string("<content>") : file;
    if (!path.empty()) s += ": " + path;
    s += ": " + reason;
    return s;
}
}  // namespace

// The base class is initialised first, so Compose() reads the strings before they are moved into
// the members.
AssetError::AssetError(std::string file, std::string path, std::string reason)
    : std::runtime_error(Compose(file, path, reason)),
      file_(std::move(file)),
      path_(std::move(path)),
      reason_(std::move(reason)) {}

}  // namespace mf
