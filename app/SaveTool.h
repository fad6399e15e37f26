#pragma once

// `mergefront save ...`: print a save file as JSON and write one from JSON.

namespace mf {

// argv[0] is "save"; returns the process exit code.
int RunSaveTool(int argc, char** argv);

}  // namespace mf
