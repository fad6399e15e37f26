/*
 * Runs the content validators one after another and gathers what they find into a single list of
 * AssetError. The validators report in different ways (a returned list, text lines, a bool with a
 * message, an exception), and small adapters turn each way into that list. CheckAllContent is the
 * shared core: StartupContentCheck makes a go or no-go for the game of its result, RunCheckContent
 * a process exit code, and both print to stderr.
 */
#include "app/CheckContent.h"
#include "services/LinkRules.h"
#include "services/RemoteConfig.h"

#include <cstdio>
#include <functional>

#include "app/RegisterComponents.h"
#include "board/GridCreator.h"
#include "characters/CharacterDataManager.h"
#include "characters/CharacterTemplates.h"
#include "core/Content.h"
#include "core/SpriteManager.h"
#include "engine/AssetLoader.h"
#include "engine/ComponentRegistry.h"
#include "player/ScheduleData.h"
#include "player/User.h"
#include "ui/AudioAssistant.h"
#include "ui/BattleArt.h"
#include "ui/EffectArt.h"
#include "ui/SoundReferences.h"

namespace mf {

namespace {

// Runs one check and appends its errors. An exception ends that check alone, so the checks after
// it still run and one pass can report faults from several subsystems.
void Collect(std::vector<AssetError>& out, const std::function<std::vector<AssetError>()>& check) {
    try {
        for (AssetError& e : check()) out.push_back(std::move(e));
    } catch (const AssetError& e) {
        // This handler comes first so that a thrown AssetError keeps its own fields instead of
        // being reduced to a message like other exceptions.
        out.push_back(e);
    } catch (const std::exception& e) {
        out.emplace_back("", "", std::string("validation stopped: ") + e.what());
    }
}

// Errors reported as "file: where: reason" lines.
std::vector<AssetError> FromLines(const std::vector<std::string>& lines) {
    std::vector<AssetError> out;
    for (const std::string& line : lines) {
        // Cuts at the first colon followed by a space: "a.json: /x: bad" gives file "a.json" and
        // reason "/x: bad", the place staying inside the reason. A drive prefix such as "C:\" has
        // no space after its colon and is not cut.
        const auto colon = line.find(": ");
        if (colon == std::string::npos)
            out.emplace_back("", "", line);
        else
            out.emplace_back(line.substr(0, colon), "", line.substr(colon + 2));
    }
    return out;
}

}  // namespace

std::vector<AssetError> CheckAllContent() {
    RegisterAllComponents(ComponentRegistry::global());
    std::vector<AssetError> errors;
    // One line per subsystem: each validator returns every error of its content.
    Collect(errors, [] { return Content::Validate("Content"); });
    Collect(errors, [] { return SpriteManager::Validate(); });
    Collect(errors, [] { return CharacterDataManager::Validate(); });
    Collect(errors,
            [] { return FromLines(GridCreator::CheckContent(AssetLoader::Root().string())); });
    Collect(errors, [] {
        return FromLines(CharacterTemplates::CheckContent(AssetLoader::Root().string()));
    });
    // ValidateContent can report here only by throwing, which Collect turns into one error; a
    // normal return counts as no errors.
    Collect(errors, [] {
        User::ValidateContent();
        return std::vector<AssetError>{};
    });
    Collect(errors, [] { return ScheduleData::Validate(); });
    Collect(errors, [] {
        LinkRules::ValidateContent();
        return std::vector<AssetError>{};
    });
    Collect(errors, [] {
        RemoteConfig::LoadKeys(AssetLoader::Load("Managers/RemoteConfig"));
        return std::vector<AssetError>{};
    });
    // These validators give a bool and one message, so each adds at most one error per run.
    Collect(errors, [] {
        std::string error;
        if (AudioAssistant::ValidateContent(AssetLoader::Root().string(), &error))
            return std::vector<AssetError>{};
        return FromLines({error});
    });
    // Instance() is called inside the lambda, so an exception from it is collected too.
    Collect(errors, [] {
        return FromLines(
            SoundReferences::Check(AssetLoader::Root().string(), CharacterDataManager::Instance()));
    });
    Collect(errors, [] {
        std::string error;
        if (EffectArt::Validate(AssetLoader::Root().string(), &error))
            return std::vector<AssetError>{};
        return FromLines({error});
    });
    Collect(errors, [] {
        std::string error;
        if (BattleArt::ValidateMaps(AssetLoader::Root().string(), &error))
            return std::vector<AssetError>{};
        return FromLines({error});
    });
    Collect(errors, [] {
        std::string error;
        if (BattleArt::ValidateSides(AssetLoader::Root().string(), &error))
            return std::vector<AssetError>{};
        return FromLines({error});
    });
    return errors;
}

bool StartupContentCheck() {
    const std::vector<AssetError> errors = CheckAllContent();
    if (errors.empty()) return true;
    for (const AssetError& e : errors) std::fprintf(stderr, "%s\n", e.what());
    // string() returns a temporary that lives until the fprintf call ends, which keeps c_str()
    // valid for the print.
    std::fprintf(stderr, "mergefront: cannot start: %zu content error%s under %s\n", errors.size(),
                 errors.size() == 1 ? "" : "s", AssetLoader::Root().string().c_str());
    return false;
}

int RunCheckContent() {
    const std::vector<AssetError> errors = CheckAllContent();
    for (const AssetError& e : errors) std::fprintf(stderr, "%s\n", e.what());
    if (!errors.empty()) {
        std::fprintf(stderr, "%zu content error%s under %s\n", errors.size(),
                     errors.size() == 1 ? "" : "s", AssetLoader::Root().string().c_str());
        return 1;
    }
    // The success line goes to stderr as well, so this function writes nothing to stdout.
    std::fprintf(stderr, "content OK (%s)\n", AssetLoader::Root().string().c_str());
    return 0;
}

}  // namespace mf
