#pragma once

// Owns the running game for the binary: boots the shared services (log, content root, seeded
// generators, data folder, component registry), steps fixed 1/60 s frames through the engine,
// and offers hooks so that other parts of the game plug in without touching this file: the
// board starts its battle scene in OnBoot, the presentation layer installs a FrontEnd (window,
// rendering) for play, scripts step frames through Step().

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "services/GameContext.h"

namespace mf {

class DataFolder;
class SaveWriter;
class HarnessClock;
class Scene;

class GameHost {
public:
    using Hook = std::function<void(GameHost&)>;

    // The window side of play mode (the SDL backend provides one).
    class FrontEnd {
    public:
        virtual ~FrontEnd() = default;
        // Opens the window; false (with a logged reason) when it cannot.
        virtual bool Open(GameHost& host) = 0;
        // Feeds input to the engine; false when the player closed the window.
        virtual bool PumpEvents(GameHost& host) = 0;
        // Draws the current frame (alpha: the fraction of a step since the last one).
        virtual void Render(GameHost& host, double alpha) = 0;
        // A monotonic clock in seconds.
        virtual double NowSeconds() = 0;
        virtual void Close(GameHost& /*host*/) {}
    };

    explicit GameHost(AppOptions options);
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    const AppOptions& options() const { return options_; }
    bool headless() const { return options_.headless; }

    // The game's services. Extensions fill it before Boot (app/GameServices.cpp builds the
    // game's own); Boot adds the clock and the seeded generator, then refuses to start while a
    // link is missing.
    GameContext& context() { return context_; }
    // Keeps a service alive as long as the host.
    template <class T, class... A>
    T& Make(A&&... args) {
        auto p = std::make_shared<T>(std::forward<A>(args)...);
        owned_.push_back(p);
        return *p;
    }

    // Run once by Boot(), after the shared services, in the order added.
    void OnBoot(Hook hook);
    // Run before / after every fixed step, in the order added.
    void OnBeforeFrame(Hook hook);
    void OnAfterFrame(Hook hook);

    // Sets up the shared services, then runs the boot hooks. When no scene is active afterwards,
    // an empty one is made so that frames still run. Returns false (logged) when a service
    // cannot start (the data folder cannot be made, a link of the context is missing, ...).
    bool Boot();
    bool booted() const { return booted_; }

    // One fixed step: before-frame hooks, the engine's step, after-frame hooks.
    void Step();
    // Performs a queued scene load now, with the saves committed between the unload and the
    // build (boot hooks that start a scene use it).
    void ApplyPendingLoad();
    // Steps run since boot.
    std::uint64_t frame() const { return frames_; }
    // Game seconds (honours the time scale).
    double time() const;

    // The scene that is running (the active scene of the SceneManager).
    Scene* scene() const;
    DataFolder* dataFolder() const { return dataFolder_.get(); }
    SaveWriter* saveWriter() const { return saveWriter_.get(); }
    // Commits every store whose record changed (one write each, on the writer thread); with
    // `wait`, returns once the files are on the disk. Run after every frame, and with `wait` at
    // quit, on pause or focus loss and before a scene change.
    void CommitSaves(bool wait);
    // The wall clock the game sees (made by Boot from --clock; also the engine's main clock).
    HarnessClock& clock() const { return *clock_; }
    // Tells the clock's listeners that the game ends (the stores write what they keep in
    // memory). Run once when a script ends or the window closes; a kill skips it.
    void NotifyQuit();

    // Play mode.
    void SetFrontEnd(std::unique_ptr<FrontEnd> frontEnd);
    bool hasFrontEnd() const { return frontEnd_ != nullptr; }
    // Runs the window loop until the player quits or RequestQuit; returns the exit code.
    int RunWindowed();
    // A script played in the window: open it, then one fixed step per call at the pace of real
    // time (input pumped, the frame drawn), then close it.
    bool OpenWindow();
    void StepInWindow();
    void CloseWindow();
    void RequestQuit(int exitCode = 0);
    bool quitRequested() const { return quit_; }

private:
    void RunHooks(const std::vector<Hook>& hooks);

    AppOptions options_;
    // Before the services and hooks: what they hold may listen to the clock until they go.
    std::unique_ptr<HarnessClock> clock_;
    GameContext context_;
    std::vector<std::shared_ptr<void>> owned_;
    std::vector<Hook> boot_, before_, after_;
    // Run between unloading a scene and building the next: what the old scene changed is on the
    // disk before the new one reads it.
    const std::function<void()> onSceneUnloaded_;
    std::unique_ptr<FrontEnd> frontEnd_;
    std::unique_ptr<DataFolder> dataFolder_;
    std::unique_ptr<SaveWriter> saveWriter_;
    int clockToken_ = 0;
    std::uint64_t frames_ = 0;
    double nextStepAt_ = -1;  // StepInWindow's real-time schedule
    bool booted_ = false;
    bool quit_ = false;
    bool quitNotified_ = false;
    int exitCode_ = 0;
};

}  // namespace mf
