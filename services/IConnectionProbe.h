#pragma once

// How the battle start asks whether the network can be reached (the "check_internet" switch).
// A desktop or headless build is always online; tests choose the answer.

#include <functional>

namespace mf {

class IConnectionProbe {
public:
    virtual ~IConnectionProbe() = default;
    // Calls `done` with true when the network was reached, now or on a later frame.
    virtual void Probe(std::function<void(bool)> done) = 0;
};

class AlwaysOnline final : public IConnectionProbe {
public:
    void Probe(std::function<void(bool)> done) override { done(true); }
};

// Answers `online` at once and counts the probes.
class FakeConnectionProbe final : public IConnectionProbe {
public:
    bool online = true;
    int probes = 0;
    void Probe(std::function<void(bool)> done) override {
        ++probes;
        done(online);
    }
};

}  // namespace mf
