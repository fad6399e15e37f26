// Shared fixture of the engine tests: a fresh clock, input and scene for every test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace mf::test {

class EngineTest : public ::testing::Test {
protected:
    EngineTest() {
        Time::Reset();
        Input::Reset();
    }
    ~EngineTest() override { Time::Reset(); }

    void Frames(int n = 1) { Engine::Tick(scene, n); }

    std::vector<std::string> log;  // declared before the scene: it outlives its objects
    Scene scene{"test"};
};

// Appends "<name>.<hook>" to a shared log for every lifecycle hook.
class Recorder : public Component {
public:
    explicit Recorder(std::vector<std::string>* log) : log_(log) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* hook) { log_->push_back(name() + "." + hook); }
    std::vector<std::string>* log_;
};

}  // namespace mf::test
