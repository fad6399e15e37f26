/*
 * Steps a character through its tasks, one pipeline step per frame. Init fills the rotation and
 * sets the tasks up, and Run starts the pipeline; from then on Update calls StepOnce, which picks
 * a task, resumes its routine until it ends, finishes it and picks again. Game events such as a
 * hit or a death queue a trigger task, which StepOnce moves to as soon as the running task allows
 * it. Init must come before Run, because Run does not refill the rotation.
 */
#include "characters/BaseCharacterController.h"

#include <typeinfo>

#include "characters/CharacterDieTask.h"
#include "characters/CharacterEndGameTask.h"
#include "characters/CharacterHitTask.h"
#include "characters/CharacterIdleTask.h"
#include "characters/CharacterStunTask.h"
#include "characters/CharacterTask.h"
#include "characters/MainCharacter.h"

namespace mf {

BaseCharacterController::BaseCharacterController() = default;
BaseCharacterController::~BaseCharacterController() = default;

CharacterTask* BaseCharacterController::AddTask(std::unique_ptr<CharacterTask> task) {
    CharacterTask* t = task.get();
    ownedTasks.push_back(std::move(task));
    // Trigger kinds go to their slot and not to taskList, so Init leaves them out of the rotation.
    // A second task of the same kind takes over the slot, while both stay owned.
    if (auto* h = dynamic_cast<CharacterHitTask*>(t))
        hitTask = h;
    else if (auto* d = dynamic_cast<CharacterDieTask*>(t))
        dieTask = d;
    else if (auto* e = dynamic_cast<CharacterEndGameTask*>(t))
        endGameTask = e;
    else if (auto* s = dynamic_cast<CharacterStunTask*>(t))
        stunTask = s;
    else {
        taskList.push_back(t);
        if (auto* i = dynamic_cast<CharacterIdleTask*>(t)) idleList.push_back(i);
    }
    if (root) t->SetRoot(root);
    return t;
}

void BaseCharacterController::SetRoot(MainCharacter* r) {
    BaseCharacterModule::SetRoot(r);
    for (auto& t : ownedTasks)
        if (t.get() != endGameTask) t->SetRoot(r);
}

void BaseCharacterController::Init() {
    Stop();
    // The rotation is a working copy: tasks that do not loop drop out of it as they run, and the
    // next Init restores them from taskList.
    tasks.assign(taskList.begin(), taskList.end());
    for (CharacterTask* t : tasks) t->Setup(root);
    if (hitTask) hitTask->Setup(root);
    if (dieTask) dieTask->Setup(root);
    if (stunTask) stunTask->Setup(root);
    triggerTasks.clear();
}

void BaseCharacterController::OnStart() {
    Run();
}

void BaseCharacterController::OnDie() {
    if (!dieTask || !root) return;
    dieTask->SetAttackDirection(root->attackDirection);
    AddTriggerTask(dieTask);
}

void BaseCharacterController::OnWin() {
    if (root && root->characterSide == CharacterSide::Player && endGameTask)
        AddTriggerTask(endGameTask);
}

void BaseCharacterController::OnLose() {
    if (root && root->characterSide == CharacterSide::Enemy && endGameTask)
        AddTriggerTask(endGameTask);
}

void BaseCharacterController::GetHit(MainCharacter*, int, AnimDirection, ItemID, BattleVec3) {
    if (hitTask) AddTriggerTask(hitTask);
}

void BaseCharacterController::Stop() {
    doing_.Reset();
    running_ = false;
    curState_ = E_State::None;
    curTask_ = nullptr;
}

void BaseCharacterController::Run() {
    doing_.Reset();
    curState_ = E_State::StartTask;
    curTask_ = nullptr;
    running_ = true;
    // The first step is taken within this call, so a runnable task starts without waiting for the
    // next Update.
    StepOnce();
}

void BaseCharacterController::Update(float) {
    if (running_) StepOnce();
}

// Keeps at most one waiting task per concrete type, and only those of the highest priority. If a
// task of priority 1 waits and one of priority 3 arrives, only the 3 remains; in the opposite
// order the newcomer is dropped, though its Setup has already run.
void BaseCharacterController::AddTriggerTask(CharacterTask* triggerTask) {
    if (!triggerTask) return;
    triggerTask->Setup(root);
    const std::type_info& kind = typeid(*triggerTask);
    std::erase_if(triggerTasks, [&](CharacterTask* t) { return typeid(*t) == kind; });
    triggerTasks.push_back(triggerTask);
    int top = 0;
    for (CharacterTask* t : triggerTasks) top = std::max(top, static_cast<int>(t->priority));
    std::erase_if(triggerTasks,
                  [&](CharacterTask* t) { return static_cast<int>(t->priority) != top; });
}

CharacterTask* BaseCharacterController::PickTask() {
    // The count is taken once, so each queued task gets at most one draw per call. With A, B, C
    // queued, if A fails and B passes, B is returned and the queue is left as C, A.
    for (std::size_t n = tasks.size(); n > 0; --n) {
        CharacterTask* t = tasks.front();
        tasks.pop_front();
        if (t->CheckRate()) return t;
        tasks.push_back(t);
    }
    return nullptr;
}

void BaseCharacterController::FinishCurrentTask() {
    if (!curTask_) return;
    CharacterTask* t = curTask_;
    t->Done();
    // A picked task has already left the queue, so only loop brings it back, at the tail.
    if (t->loop) tasks.push_back(t);
    OnDoneTask(t);
}

void BaseCharacterController::OnDoneTask(CharacterTask* task) {
    if (task->priority == TaskPriority::Die) {
        // StepOnce tests for this None right after FinishCurrentTask and then stops the whole
        // pipeline.
        curState_ = E_State::None;
        curTask_ = nullptr;
        triggerTasks.clear();
    }
}

void BaseCharacterController::StepOnce() {
    bool stay = false;
    E_State next = E_State::None;
    switch (curState_) {
        case E_State::StartTask:
            if (!curTask_) curTask_ = PickTask();
            if (!curTask_) {
                // A whole turn found nothing to run: idle this frame, try again on the next.
                ++idleFrames;
                stay = true;
                break;
            }
            curTask_->Run();
            OnStartTask(curTask_);
            next = E_State::DoingTask;
            break;
        case E_State::DoingTask:
            if (!doing_.Valid()) doing_ = curTask_->Doing();
            if (doing_.Resume()) {
                stay = true;
            } else {
                doing_.Reset();
                next = E_State::DoneTask;
            }
            break;
        case E_State::DoneTask:
            FinishCurrentTask();
            if (curState_ == E_State::None) break;
            curTask_ = nullptr;
            next = E_State::StartTask;
            break;
        case E_State::OutTrigger:
            doing_.Reset();
            // A task cut short by a trigger still gets its Done, and rejoins the rotation if it
            // loops.
            FinishCurrentTask();
            if (curState_ == E_State::None) break;
            curTask_ = triggerTasks.front();
            triggerTasks.pop_front();
            curTask_->Run();
            OnStartTask(curTask_);
            next = E_State::DoingTask;
            break;
        case E_State::None:
            break;
    }
    // The die task's end, or the character leaving the board, ends the pipeline.
    if (curState_ == E_State::None || !root || !root->alive) {
        Stop();
        return;
    }
    // Checked after the step, so a trigger overrides whatever step was chosen above. With no
    // current task it goes ahead at once; otherwise CanTrigger decides.
    if (!triggerTasks.empty() && (!curTask_ || curTask_->CanTrigger(*triggerTasks.front()))) {
        stay = false;
        next = E_State::OutTrigger;
    }
    if (!stay) {
        curState_ = next;
        doing_.Reset();
    }
}

}  // namespace mf
