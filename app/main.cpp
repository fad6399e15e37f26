#include <cstdio>
#include <cstring>

#include "app/SaveTool.h"
#include "app/Sim.h"

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "save") == 0) return mf::RunSaveTool(argc - 1, argv + 1);
    if (argc > 1 && std::strcmp(argv[1], "sim") == 0) return mf::RunSim(argc - 1, argv + 1);
    std::puts("mergefront");
    return 0;
}
