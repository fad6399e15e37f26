#pragma once

// The names of the files the game keeps in its data folder: the stores' records and the
// preferences. Only these may be named by a commit journal found there at start.

#include <string>
#include <vector>

namespace mf {

class SaveFiles {
public:
    static const std::vector<std::string>& Names();
};

}  // namespace mf
