// The time-based rewards in the binary: the host makes the schedules and the reward calendar,
// starts them at their steps of the start-up sequence, gives the battle scene's HUD the calendar
// and registers the calendar's two popups and the shop (its advertisement limit runs on the
// schedules). Scripts get `clock +S|-S|set ISO8601`, `kill` (ends
// the process at once, as a kill would), and the dump keys `daily` and `schedules`.

#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>

#include <nlohmann/json.hpp>

#include "app/AppExtension.h"
#include "app/AppStores.h"
#include "app/HarnessClock.h"
#include "engine/Log.h"
#include "engine/SaveWriter.h"
#include "engine/SceneManager.h"
#include "player/DailyRewardManager.h"
#include "player/PlayerStores.h"
#include "player/TimeSchedule.h"
#include "player/User.h"
#include "services/GameContext.h"
#include "services/IAdsService.h"
#include "ui/GameScene.h"
#include "ui/GameScenes.h"
#include "ui/PopupClaimItem.h"
#include "ui/PopupDailyReward.h"
#include "ui/PopupManager.h"
#include "ui/PopupShop.h"
#include "ui/SplashScene.h"

namespace mf {

SplashScene::Steps& UiSplashSteps();

namespace {

// What the host keeps for the time-based rewards.
struct TimeRewards {
    explicit TimeRewards(HarnessClock& c)
        : clock(c), schedule(c, LoadDefinitions()), daily(schedule) {}
    static std::vector<ScheduleData> LoadDefinitions() {
        try {
            return ScheduleData::LoadContent();
        } catch (const std::exception& e) {
            Log::Error("{}", e.what());
            return {};
        }
    }
    ~TimeRewards() {
        if (flushToken) clock.Unsubscribe(flushToken);
    }
    HarnessClock& clock;
    TimeSchedule schedule;
    DailyRewardManager daily;
    bool started = false;
    int flushToken = 0;
};

// "+S" or "-S": whole seconds, at most a century either way.
std::optional<std::int64_t> ParseShift(const std::string& s) {
    if (s.size() < 2 || (s[0] != '+' && s[0] != '-')) return std::nullopt;
    std::int64_t v = 0;
    auto [end, ec] = std::from_chars(s.data() + 1, s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || v > 100LL * 366 * 86400)
        return std::nullopt;
    return s[0] == '-' ? -v : v;
}

nlohmann::json DailyDump(const TimeRewards& t) {
    if (!t.started) return nullptr;
    const DailyRewardManager& d = t.daily;
    nlohmann::json states = nlohmann::json::array();
    for (const DailyRewardData& day : d.GetRewardDatas())
        states.push_back(DailyRewardStateName(d.State(day)));
    const int day = d.Day();
    return {{"day", day},
            {"state", DailyRewardStateName(d.State(day))},
            {"canClaim", d.CanClaim(day)},
            {"remaining", std::int64_t(std::floor(d.RemainSeconds()))},
            {"remainText", d.GetRemainTime()},
            {"days", states}};
}

nlohmann::json SchedulesDump(const TimeRewards& t) {
    if (!t.started) return nullptr;
    nlohmann::json out = nlohmann::json::array();
    for (const ScheduleTask& task : t.schedule.scheduleTasks)
        out.push_back({{"id", ScheduleData::Name(task.id)},
                       {"remaining", std::int64_t(std::floor(t.schedule.RemainSeconds(task)))},
                       {"running", t.schedule.IsRunning(task)}});
    return out;
}

}  // namespace

MF_APP_EXTENSION(TimeRewards, 205) {
    // The host keeps the stores as long as it runs (past its scenes); the start-up steps, the
    // scene builder and the hooks point at them.
    TimeRewards* t = &host.Make<TimeRewards>(host.clock());
    // Given to the splash scene when the scenes are registered at boot.
    SplashScene::Steps& steps = UiSplashSteps();
    {
        TimeRewards* r = t;
        steps.initSchedules = [r] {
            r->schedule.Init();
            // The countdowns write what they remember when the game pauses, loses focus or
            // quits (they listen before this): those files are on the disk before it goes on.
            if (!r->flushToken)
                r->flushToken = r->clock.Subscribe([](AppEvent e) {
                    if (e == AppEvent::Pause || e == AppEvent::FocusLost || e == AppEvent::Quit)
                        if (SaveWriter* w = SaveWriter::main()) w->Flush();
                });
        };
        steps.initDailyRewards = [r] {
            r->daily.Init();
            r->started = true;
        };
    }
    host.OnBoot([t](GameHost& h) {
        TimeRewards* r = t;
        PopupDailyReward::RegisterTemplates(t->daily, t->schedule, User::Instance());
        // The shop's advertisement limit runs on the same countdowns.
        PopupManager::RegisterTemplate(PopupID::PopupShop, [r](GameObject& parent) {
            return PopupManager::MakeOf<PopupShop>(parent, PopupID::PopupShop, AppStores().shop,
                                                   User::Instance(), r->schedule);
        });
        // The battle scene's HUD is given the calendar as the scene is built.
        GameContext* context = &h.context();
        SceneManager::Register("GameScene", [r, context](Scene& scene) {
            GameScenes::BuildBattle(scene, *context, AppStores());
            if (GameScene* g = GameScene::main())
                g->SetDailyRewards(r->started ? &r->daily : nullptr);
        });
    });
    host.OnAfterFrame([t](GameHost&) {
        if (t->started) t->schedule.CheckClock();
    });
    if (!runner) return;
    runner->RegisterCommand(
        "clock",
        [t](std::span<const std::string> args) -> ScriptRunner::Result {
            if (args.size() == 2 && args[0] == "set") {
                auto at = HarnessClock::ParseIso(args[1]);
                if (!at)
                    return ScriptRunner::Result::BadLine("clock set needs YYYY-MM-DDTHH:MM:SSZ");
                t->clock.Set(*at * 1000);
            } else if (args.size() == 1) {
                auto s = ParseShift(args[0]);
                if (!s) return ScriptRunner::Result::BadLine("clock needs +SECONDS or -SECONDS");
                t->clock.Shift(*s * 1000);
            } else {
                return ScriptRunner::Result::BadLine(
                    "clock takes +SECONDS, -SECONDS or set ISO8601");
            }
            if (t->started) t->schedule.CheckClock();
            return ScriptRunner::Result::Ok();
        },
        "clock +S|-S|set YYYY-MM-DDTHH:MM:SSZ");
    runner->RegisterCommand(
        "kill",
        [](std::span<const std::string> args) -> ScriptRunner::Result {
            if (!args.empty()) return ScriptRunner::Result::BadLine("kill takes no arguments");
            // A script skips the real seconds a player waits; the files the game had already
            // handed to the writer thread would be on the disk by then, and only those are
            // finished. Nothing else runs: no quit, no commit of what is still in memory.
            if (SaveWriter* w = SaveWriter::main()) w->Flush();
            std::fflush(stdout);
            std::fflush(stderr);
            ::_exit(137);
        },
        "kill");
    runner->RegisterDumpKey(
        "clock", [t] { return nlohmann::json(HarnessClock::FormatIso(t->clock.Now())); });
    runner->RegisterDumpKey("daily", [t] { return DailyDump(*t); });
    runner->RegisterDumpKey("schedules", [t] { return SchedulesDump(*t); });
}

}  // namespace mf
