#pragma once

// How the other parts of the game plug into the binary without editing main.cpp: a file of
// their own under app/ defines an extension, which runs once the host (and, headless, the
// script runner) exist, before Boot:
//
//   #include "app/AppExtension.h"
//   MF_APP_EXTENSION(Board, 100) {
//       host.OnBoot([](GameHost&) { /* load the battle scene */ });
//       if (runner) runner->RegisterDumpKey("state", [] { return nlohmann::json("Prepare"); });
//   }
//
// Extensions run in ascending order, then by name. `runner` is null in play mode.

#include <functional>

#include "app/GameHost.h"
#include "app/ScriptRunner.h"

namespace mf {

using AppExtensionFn = void (*)(GameHost& host, ScriptRunner* runner);

// Returns true so it can initialise a static.
bool RegisterAppExtension(const char* name, int order, AppExtensionFn fn);
void InstallAppExtensions(GameHost& host, ScriptRunner* runner);

}  // namespace mf

#define MF_APP_EXTENSION(name, order)                                                    \
    static void MfAppExtension_##name(::mf::GameHost& host, ::mf::ScriptRunner* runner); \
    [[maybe_unused]] static const bool mfAppExtensionRegistered_##name =                 \
        ::mf::RegisterAppExtension(#name, order, &MfAppExtension_##name);                \
    static void MfAppExtension_##name([[maybe_unused]] ::mf::GameHost& host,             \
                                      [[maybe_unused]] ::mf::ScriptRunner* runner)
