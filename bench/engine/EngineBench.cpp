// Costs of the engine's per-frame work: resuming routines, a whole scene frame, physics.
#include <benchmark/benchmark.h>

#include "engine/BoxCollider2D.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Tween.h"

namespace mf {
namespace {

struct Host : Component {};

Routine EveryFrame(int* counter) {
    for (;;) {
        ++*counter;
        co_await NextFrame();
    }
}

Routine Sleeping(double s) {
    for (;;) co_await Wait(s);
}

// 10,000 routines that all resume every frame (the goal is <= 1 ms per frame).
void BM_Resume10000Routines(benchmark::State& state) {
    Time::Reset();
    Scene scene("bench");
    int counter = 0;
    Host* host = scene.CreateGameObject("host")->AddComponent<Host>();
    for (int i = 0; i < 10000; ++i) host->StartRoutine(EveryFrame(&counter));
    for (auto _ : state) {
        Time::Advance();
        scene.routines().Tick();
    }
    benchmark::DoNotOptimize(counter);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Resume10000Routines)->Unit(benchmark::kMicrosecond);

// 10,000 routines waiting on a timed wait that is not due yet: the cost of checking them.
void BM_Check10000WaitingRoutines(benchmark::State& state) {
    Time::Reset();
    Scene scene("bench");
    Host* host = scene.CreateGameObject("host")->AddComponent<Host>();
    for (int i = 0; i < 10000; ++i) host->StartRoutine(Sleeping(1000.0));
    for (auto _ : state) {
        Time::Advance();
        scene.routines().Tick();
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Check10000WaitingRoutines)->Unit(benchmark::kMicrosecond);

struct Walker : Component {
    float speed = 1.0f;
    void Update() override {
        Vec3 p = transform().position();
        p.x += speed * Time::deltaTime();
        if (p.x > 5.0f) p.x = -5.0f;
        transform().SetPosition(p);
    }
};

Routine Pulse(Transform* t) {
    for (;;) {
        co_await Wait(0.5);
        t->SetLocalScale({1.1f, 1.1f, 1.0f});
        co_await NextFrame();
        t->SetLocalScale({1.0f, 1.0f, 1.0f});
    }
}

// A battle-sized frame: 100 objects with an Update, a trigger collider each, a routine on every
// other one and a looping tween on every tenth.
void BM_SceneFrame100Objects(benchmark::State& state) {
    Time::Reset();
    Scene scene("bench");
    for (int i = 0; i < 100; ++i) {
        GameObject* g = scene.CreateGameObject("unit");
        g->transform().SetPosition({float(i % 10) - 5.0f, float(i / 10) - 5.0f, 0.0f});
        auto* w = g->AddComponent<Walker>();
        w->speed = 0.5f + float(i % 7) * 0.1f;
        auto* box = g->AddComponent<BoxCollider2D>();
        box->size = {0.8f, 0.8f};
        box->isTrigger = true;
        if (i % 2 == 0) w->StartRoutine(Pulse(&g->transform()));
        if (i % 10 == 0) Tween::MoveY(g->transform(), 3.0f, 1.0f).SetLoops(-1, LoopType::Yoyo);
    }
    Engine::Tick(scene, 2);
    for (auto _ : state) Engine::Tick(scene);
    state.counters["contacts"] = static_cast<double>(scene.physics().contactCount());
}
BENCHMARK(BM_SceneFrame100Objects)->Unit(benchmark::kMicrosecond);

// Physics alone with 200 colliders (the O(n^2) pair test).
void BM_Physics200Colliders(benchmark::State& state) {
    Time::Reset();
    Scene scene("bench");
    for (int i = 0; i < 200; ++i) {
        GameObject* g = scene.CreateGameObject("c");
        g->transform().SetPosition({float(i % 20) * 0.5f, float(i / 20) * 0.5f, 0.0f});
        auto* box = g->AddComponent<BoxCollider2D>();
        box->size = {0.6f, 0.6f};
        box->isTrigger = i % 3 == 0;
    }
    for (auto _ : state) scene.physics().Step(1.0f / 60.0f);
    state.counters["contacts"] = static_cast<double>(scene.physics().contactCount());
}
BENCHMARK(BM_Physics200Colliders)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mf
