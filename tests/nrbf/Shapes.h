// The value graphs of the shapes the Mono peer (tests/peer/nrbf/NrbfPeer.cs) writes, built the
// way a program would build them.
#pragma once

#include <string>
#include <vector>

#include "nrbf/Graph.h"

namespace mf::nrbf::testing {

inline constexpr const char* kPeerLibrary =
    "NrbfPeer, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// Graph of the named shape ("prims", "outer", "cycle", "lists", "dicts", "arrays", "rootlist").
Graph makeShape(const std::string& name);
const std::vector<std::string>& shapeNames();

std::vector<std::uint8_t> readFile(const std::string& path);
void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
std::string goldenPath(const std::string& shape);

}  // namespace mf::nrbf::testing
