#pragma once

// The atomic, durable file writer lives with the data folder in the engine; the save code and
// its tools include it from here.

#include "engine/AtomicFile.h"
