#include "board/BattleWorldHost.h"

#include "board/GridCreator.h"
#include "engine/Time.h"

namespace mf {

void BattleWorldHost::Awake() {
    BattleWorld::SetCurrent(&world);
}

void BattleWorldHost::Update() {
    world.timeScale = Time::timeScale();
    world.deltaTime = Time::deltaTime();
    world.Step();
}

void BattleWorldHost::OnDestroy() {
    // The stages refer to the world's units: they go first.
    GridCreator::Instance().DestroyStages();
    if (BattleWorld::Current() == &world) BattleWorld::SetCurrent(nullptr);
}

}  // namespace mf
