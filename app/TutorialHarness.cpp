// The tutorial's part of the harness: `tutorial done` lets a script that is about something else
// start as a player who has finished every tutorial step, and the dump key `tutorial` shows the
// completed steps and what the running script shows: the step, the element it points at, the
// hand and the blocker.

#include <nlohmann/json.hpp>

#include "app/AppExtension.h"
#include "engine/GameObject.h"
#include "player/TutID.h"
#include "player/User.h"
#include "ui/TutorialManager.h"

namespace mf {

namespace {

constexpr TutID kAllSteps[] = {TutID::Level1,   TutID::Skill,        TutID::ContinuePlay,
                               TutID::BackMenu, TutID::UpgradeLevel, TutID::Evovle,
                               TutID::Level2,   TutID::MergeLine,    TutID::PopupMap};

}  // namespace

MF_APP_EXTENSION(TutorialHarness, 250) {
    if (!runner) return;
    // Marks every step completed in the player store (loading or creating the record first),
    // so no tutorial script starts. As the first line of a script it runs before the first
    // scene has started.
    runner->RegisterCommand(
        "tutorial",
        [](std::span<const std::string> args) -> ScriptRunner::Result {
            if (args.size() != 1 || args[0] != "done")
                return ScriptRunner::Result::BadLine("usage: tutorial done");
            User& user = User::Instance();
            if (!user.userData) user.Init();
            for (TutID id : kAllSteps)
                if (!user.IsCompletedTutID(id)) user.SetCompletedTutID(id);
            user.SetTutCompleted(true);
            if (!user.Save())
                return ScriptRunner::Result::Failed("the player record was not saved");
            return ScriptRunner::Result::Ok();
        },
        "tutorial done");
    runner->RegisterDumpKey("tutorial", []() -> nlohmann::json {
        User* user = User::Existing();
        if (!user || !user->userData) return nullptr;
        nlohmann::json done = nlohmann::json::array();
        for (TutID id : kAllSteps)
            if (user->IsCompletedTutID(id)) done.push_back(TutIDName(id));
        nlohmann::json j = {{"completed", done}};
        if (const TutorialManager* t = TutorialManager::Instance()) {
            j["running"] = TutIDName(t->running());
            j["showing"] = t->IsShowning();
            j["step"] = t->step() ? nlohmann::json(TutUIName(*t->step())) : nlohmann::json();
            j["target"] =
                t->target() ? nlohmann::json(t->target()->gameObject().name()) : nlohmann::json();
            j["blocker"] = t->blockerShown();
            j["hand"] = {{"shown", t->handShown()},
                         {"x", int(t->handPoint().x)},
                         {"y", int(t->handPoint().y)}};
        }
        return j;
    });
}

}  // namespace mf
