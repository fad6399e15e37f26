#include "app/SaveTool.h"

#include <cstdio>

namespace mf {

int RunSaveTool(int /*argc*/, char** /*argv*/) {
    std::fprintf(stderr, "mergefront save: not available in this build yet\n");
    return 2;
}

}  // namespace mf
