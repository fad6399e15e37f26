// A content error: which file, where inside it (a JSON pointer such as /levels/3/enemies/0) and
// what is wrong. what() reads "file: /path: reason" (the path part is left out when empty).
#pragma once

#include <stdexcept>
#include <string>

namespace mf {

class AssetError : public std::runtime_error {
public:
    AssetError(std::string file, std::string path, std::string reason);

    const std::string& file() const { return file_; }
    const std::string& path() const { return path_; }
    const std::string& reason() const { return reason_; }

private:
    std::string file_;
    std::string path_;
    std::string reason_;
};

}  // namespace mf
