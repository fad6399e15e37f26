#pragma once

// `mergefront --check-content`: validates every content file and prints each error as
// "file: /path: reason".

#include <vector>

#include "engine/AssetError.h"

namespace mf {

// Every error of every subsystem's content.
std::vector<AssetError> CheckAllContent();

// Prints the errors to stderr; 0 when there are none, 1 otherwise.
int RunCheckContent();
// Before the game starts: false, with every error on stderr, when any content is broken. The
// game never runs on content it could only half load.
bool StartupContentCheck();

}  // namespace mf
