/*
 * Brings the shared services up in a fixed order, steps the game and takes everything down again.
 * Boot installs clock, data folder and save writer, checks the context and then runs the boot
 * hooks; after that each Step runs hooks, clock, engine and hooks again, and ends by handing
 * changed records to the save writer. Windowed play drives Step through a FrameLoop, a script in
 * the window through StepInWindow. Saves are waited for wherever the process or the scene may end:
 * pause, focus loss, quit, scene unload and destruction.
 */
#include "app/GameHost.h"

#include <chrono>
#include <thread>

#include "app/HarnessClock.h"
#include "app/RegisterComponents.h"
#include "core/CollectionUtil.h"
#include "engine/AssetLoader.h"
#include "engine/Clock.h"
#include "engine/ComponentRegistry.h"
#include "engine/DataFolder.h"
#include "engine/Engine.h"
#include "engine/FrameLoop.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/SaveWriter.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "player/SaveFiles.h"
#include "player/User.h"

namespace mf {

namespace {
// The scene that runs when no part of the game has loaded one.
constexpr const char* kIdleScene = "Idle";
// A headless run without --seed uses this, so scripts are reproducible by default.
constexpr std::uint64_t kHeadlessSeed = 1;
}  // namespace

// The clock is built from options_, not from the parameter, which has already been moved from. The
// start is given in seconds and the clock takes milliseconds, hence the factor 1000.
GameHost::GameHost(AppOptions options)
    : options_(std::move(options)),
      clock_(std::make_unique<HarnessClock>(
          options_.clockStart ? std::optional<std::int64_t>(*options_.clockStart * 1000)
                              : std::nullopt,
          options_.headless)),
      onSceneUnloaded_([this] { CommitSaves(true); }) {}

// Saves are committed before the scenes go and once more after, since unloading can change
// records. Each global is cleared only while it still points at this host's object, so a service
// installed by someone else stays.
GameHost::~GameHost() {
    if (booted_) CommitSaves(true);
    if (clockToken_) Clock::main().Unsubscribe(clockToken_);
    // Unload the scenes while every service they use still exists (not in the exit handlers).
    SceneManager::Reset();
    if (booted_) CommitSaves(true);
    if (SaveWriter::main() == saveWriter_.get()) SaveWriter::Install(nullptr);
    saveWriter_.reset();
    if (DataFolder::main() == dataFolder_.get()) DataFolder::Install(nullptr);
    if (&Clock::main() == clock_.get()) Clock::Install(nullptr);
}

// The flag is set before notifying, so a listener that calls back in here returns at once. The
// listener added in Boot commits the saves on this event.
void GameHost::NotifyQuit() {
    if (quitNotified_) return;
    quitNotified_ = true;
    clock_->Notify(AppEvent::Quit);
}

// Save comes before Flush, so the wait covers what was just queued. With no writer, as in the
// browser build, there is nothing to wait for.
void GameHost::CommitSaves(bool wait) {
    if (User* user = User::Existing()) user->Save();
    if (wait && saveWriter_) saveWriter_->Flush();
}

void GameHost::OnBoot(Hook hook) {
    boot_.push_back(std::move(hook));
}
void GameHost::OnBeforeFrame(Hook hook) {
    before_.push_back(std::move(hook));
}
void GameHost::OnAfterFrame(Hook hook) {
    after_.push_back(std::move(hook));
}

// A hook must not add to the list being run, because push_back may move the vector's storage under
// this loop.
void GameHost::RunHooks(const std::vector<Hook>& hooks) {
    for (const Hook& h : hooks) h(*this);
}

bool GameHost::Boot() {
    if (booted_) return true;
    if (!options_.assetsDir.empty()) AssetLoader::SetRoot(options_.assetsDir);

    // The clock must be in place before the seed and the subscription below, which both go through
    // Clock::main().
    Clock::Install(clock_.get());
    Time::Reset();
    Input::Reset();
    Screen::SetSize(options_.screenWidth, options_.screenHeight);

    // An explicit seed wins, a headless run falls back to the fixed one, and a played game takes
    // the current time.
    std::uint64_t seed = kHeadlessSeed;
    if (options_.seed)
        seed = *options_.seed;
    else if (!options_.headless)
        seed = static_cast<std::uint64_t>(Clock::main().NowMs());
    CollectionUtil::Seed(seed);

    try {
        dataFolder_ = std::make_unique<DataFolder>(options_.dataDir.empty()
                                                       ? DataFolder::DefaultPath()
                                                       : std::filesystem::path(options_.dataDir));
    } catch (const std::exception& e) {
        Log::Error("cannot use the data folder \"{}\": {}", options_.dataDir, e.what());
        return false;
    }
    // Two copies of the game on one folder would overwrite each other's progress: the second
    // one is refused with a message rather than left to play a session that cannot be kept.
    if (auto error = dataFolder_->Lock(SaveFiles::Names())) {
        Log::Error("{}", *error);
        return false;
    }
    // Installed only once the lock is held, so nothing reaches the folder through
    // DataFolder::main() after a refusal.
    DataFolder::Install(dataFolder_.get());
#ifndef __EMSCRIPTEN__
    // (The browser build has no threads: its saves go to the in-memory file system on the
    // frame, a fraction of a millisecond, and the page then stores that folder in IndexedDB.)
    saveWriter_ = std::make_unique<SaveWriter>();
    SaveWriter::Install(saveWriter_.get());
#endif
    clockToken_ = Clock::main().Subscribe([this](AppEvent e) {
        if (e == AppEvent::Pause || e == AppEvent::FocusLost || e == AppEvent::Quit)
            CommitSaves(true);
    });

    RegisterAllComponents(ComponentRegistry::global());

    // Links already filled by an extension are kept; only gaps are filled. Verify runs before the
    // boot hooks, so they can count on a complete context.
    if (!context_.clock) context_.clock = &Clock::main();
    if (!context_.random) context_.random = &CollectionUtil::Generator();
    try {
        context_.Verify("GameHost");
    } catch (const MissingLink& e) {
        Log::Error("{}", e.what());
        return false;
    }

    RunHooks(boot_);
    if (!SceneManager::active()) {
        if (!SceneManager::IsRegistered(kIdleScene))
            SceneManager::Register(kIdleScene, [](Scene&) {});
        SceneManager::LoadScene(kIdleScene);
        ApplyPendingLoad();
    }
    // Set last, so a Boot that failed leaves it false and the destructor commits nothing.
    booted_ = true;
    return true;
}

// The clock moves before the engine steps, so the frame sees its new time. The count rises before
// the after-frame hooks: in the first step they read frame() as 1, the before-frame hooks as 0.
void GameHost::Step() {
    RunHooks(before_);
    clock_->Advance(Time::StepRealSeconds());
    Engine::Step(onSceneUnloaded_);
    ++frames_;
    RunHooks(after_);
    CommitSaves(false);
}

void GameHost::ApplyPendingLoad() {
    SceneManager::ApplyPendingLoad(onSceneUnloaded_);
}

double GameHost::time() const {
    return Time::time();
}

Scene* GameHost::scene() const {
    return SceneManager::active();
}

void GameHost::SetFrontEnd(std::unique_ptr<FrontEnd> frontEnd) {
    frontEnd_ = std::move(frontEnd);
}

// Only marks the end; the window loop or the caller has to look at the flag. A later call replaces
// the exit code.
void GameHost::RequestQuit(int exitCode) {
    if (booted_) CommitSaves(true);
    quit_ = true;
    exitCode_ = exitCode;
}

bool GameHost::OpenWindow() {
    if (!frontEnd_) {
        Log::Error("this build has no window; run with --headless --script FILE");
        return false;
    }
    nextStepAt_ = -1;
    return frontEnd_->Open(*this);
}

void GameHost::StepInWindow() {
    const double now = frontEnd_->NowSeconds();
    // With a step due at 10.0 s, a call at 10.1 skips the sleep and catches up over the next
    // calls, while a call at 10.3 restarts the schedule there instead of rushing through the
    // backlog.
    if (nextStepAt_ < 0 || now - nextStepAt_ > 0.25) nextStepAt_ = now;  // start, or fell behind
    if (nextStepAt_ > now)
        std::this_thread::sleep_for(std::chrono::duration<double>(nextStepAt_ - now));
    nextStepAt_ += Time::StepRealSeconds();
    // Closing the window requests the quit, yet this step is still run and drawn.
    if (!frontEnd_->PumpEvents(*this)) RequestQuit(0);
    Step();
    frontEnd_->Render(*this, 0.0);
}

void GameHost::CloseWindow() {
    if (frontEnd_) frontEnd_->Close(*this);
}

int GameHost::RunWindowed() {
    if (!frontEnd_) {
        Log::Error("this build has no window; run with --headless --script FILE");
        return 1;
    }
    if (!frontEnd_->Open(*this)) return 1;
    FrameLoop loop([this] { Step(); }, [this](double alpha) { frontEnd_->Render(*this, alpha); });
    double last = frontEnd_->NowSeconds();
    // The quit flag is tested first, so no events are pumped after a request.
    while (!quit_ && frontEnd_->PumpEvents(*this)) {
        const double now = frontEnd_->NowSeconds();
        loop.Advance(now - last);
        last = now;
    }
    NotifyQuit();
    frontEnd_->Close(*this);
    return exitCode_;
}

}  // namespace mf
