// The task pipeline of one character. Ordinary tasks take turns from a rotating queue (a task
// whose rate draw fails goes to the tail); trigger tasks (hit, die, stun, end of match) wait in
// their own queue, which holds one priority level at a time, and pre-empt the running task when
// it gives way. Every change of pipeline step costs one frame.
#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "characters/BaseCharacterModule.h"
#include "characters/TaskRoutine.h"

namespace mf {

class CharacterTask;
class CharacterIdleTask;
class CharacterHitTask;
class CharacterDieTask;
class CharacterEndGameTask;
class CharacterStunTask;

class BaseCharacterController : public BaseCharacterModule {
public:
    enum class E_State { None = 0, StartTask = 1, DoingTask = 2, DoneTask = 3, OutTrigger = 4 };

    BaseCharacterController();
    ~BaseCharacterController() override;

    // The tasks under the character, owned here (authored by the character's template).
    std::vector<std::unique_ptr<CharacterTask>> ownedTasks;
    std::vector<CharacterTask*> taskList;
    std::vector<CharacterIdleTask*> idleList;
    CharacterHitTask* hitTask = nullptr;
    CharacterDieTask* dieTask = nullptr;
    CharacterEndGameTask* endGameTask = nullptr;
    CharacterStunTask* stunTask = nullptr;
    std::deque<CharacterTask*> tasks;
    std::deque<CharacterTask*> triggerTasks;

    // Takes a task under the character: ordinary ones join taskList, the trigger kinds fill
    // their slots.
    CharacterTask* AddTask(std::unique_ptr<CharacterTask> task);

    void SetRoot(MainCharacter* r) override;
    void Init() override;
    void OnStart() override;
    void OnDie() override;
    void OnWin() override;
    void OnLose() override;
    void GetHit(MainCharacter* reason, int dmg, AnimDirection attackDirection, ItemID hitFx,
                BattleVec3 hitPos) override;
    void Update(float deltaTime) override;

    // Restarts the pipeline.
    void Run();
    void Stop();
    void AddTriggerTask(CharacterTask* triggerTask);
    virtual void OnStartTask(CharacterTask*) {}
    virtual void OnDoneTask(CharacterTask* task);

    E_State CurState() const { return curState_; }
    CharacterTask* CurTask() const { return curTask_; }
    bool Running() const { return running_; }
    // Frames on which a whole turn of the queue found nothing it could run.
    long idleFrames = 0;

private:
    void StepOnce();
    void FinishCurrentTask();
    // Picks the next runnable ordinary task; none when a whole turn found nothing.
    CharacterTask* PickTask();

    E_State curState_ = E_State::None;
    CharacterTask* curTask_ = nullptr;
    TaskRoutine doing_;
    bool running_ = false;
};

}  // namespace mf
