#include "app/Sim.h"

#include <cstdio>

namespace mf {

int RunSim(int /*argc*/, char** /*argv*/) {
    std::fprintf(stderr, "mergefront sim: not available in this build yet\n");
    return 2;
}

}  // namespace mf
