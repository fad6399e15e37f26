#pragma once

// `mergefront sim ...`: the headless battle simulator used for balancing.

namespace mf {

// argv[0] is "sim"; returns the process exit code.
int RunSim(int argc, char** argv);

}  // namespace mf
