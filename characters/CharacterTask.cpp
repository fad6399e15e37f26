/*
 * Supplies the behaviours with what their routines share: frame timing, target search, access to
 * animation variants, and effects and sounds sent through the character's world. Setup has to come
 * first, because nearly all of it works through root. Without a root the searches find nothing,
 * playing is skipped and the frame time falls back to a constant. An animation is looked up in the
 * character's own data, given its time scale there, and then handed to root to play.
 */
#include "characters/CharacterTask.h"

#include <cmath>
#include <limits>

#include "characters/AnimData.h"
#include "characters/AnimInfo.h"
#include "characters/BattleWorld.h"
#include "characters/CharacterData.h"
#include "core/CollectionUtil.h"
#include "core/ItemType.h"

namespace mf {

// A missing variant reads as zero here and in the readers below, so waiting for its duration ends
// at once.
float AnimDuration(const AnimData* a) {
    return a ? a->duration : 0.f;
}
float AnimEventTime(const AnimData* a) {
    return a ? a->animEvent : 0.f;
}
float AnimRange(const AnimData* a) {
    return a ? a->attackRange : 0.f;
}
int AnimDmg(const AnimData* a) {
    return a ? a->dmg : 0;
}
AnimDirection AnimDir(const AnimData* a) {
    return a ? a->direction : AnimDirection::Len;
}

void CharacterTask::Setup(MainCharacter* r) {
    SetRoot(r);
    anim = r ? r->anim : nullptr;
}

// Marks the name while the task runs; Done strips every '+', however many times Run was called.
void CharacterTask::Run() {
    name += "+++++";
}

void CharacterTask::Done() {
    std::erase(name, '+');
}

// The default behaviour is a plain cool-down. The comparison is strict: with coolDown 1 and frames
// of 0.25 s it ends on the fifth frame, at 1.25, and with coolDown 0 it still takes one frame.
TaskRoutine CharacterTask::Doing() {
    float counter = 0;
    for (;;) {
        co_yield TaskRoutine::Frame{};
        counter += Dt();
        if (counter > coolDown) co_return;
    }
}

bool CharacterTask::CheckRate() {
    return CollectionUtil::RandomFloat(0.f, 1.f) <= rate;
}

float CharacterTask::Dt() const {
    return root && root->world ? root->world->deltaTime : BattleWorld::kFrameTime;
}

// Zero or negative seconds end it without yielding. With 0.2 s frames, a wait of 0.5 s takes three
// frames.
TaskRoutine CharacterTask::Wait(float seconds) {
    float elapsed = 0;
    while (elapsed < seconds) {
        co_yield TaskRoutine::Frame{};
        elapsed += Dt();
    }
}

TaskRoutine CharacterTask::NextFrame() {
    co_yield TaskRoutine::Frame{};
}

MainCharacter* CharacterTask::GetTarget() const {
    if (!root || !root->world) return nullptr;
    MainCharacter* best = nullptr;
    float bestD = std::numeric_limits<float>::infinity();
    const BattleVec3 from = root->position;
    for (MainCharacter* c : root->world->Characters()) {
        if (!c->alive || c->characterSide == root->characterSide || c->Hp() <= 0) continue;
        // Squared distances order the same way as real ones, so no root is needed.
        float d = (c->position - from).SqrLength();
        if (d < bestD) {
            bestD = d;
            best = c;
        }
    }
    return best;
}

// Looks only along x, on the side the character faces: from x 1 facing right with range 2, it
// keeps enemies with x above 1 and up to 3. One at exactly the same x is left out either way.
std::vector<MainCharacter*> CharacterTask::GetAllTargetsInRange(float range) const {
    std::vector<MainCharacter*> out;
    if (!root || !root->world) return out;
    const bool right = root->Facing() == Direction::Right;
    for (MainCharacter* c : root->world->Characters()) {
        if (!c->alive || c->characterSide != CharacterSide::Enemy ||
            c->GetState() == BaseCharacter::State::Die)
            continue;
        float dx = c->position.x - root->position.x;
        if (std::fabs(dx) > range) continue;
        if (right ? dx <= 0 : dx >= 0) continue;
        out.push_back(c);
    }
    return out;
}

// Returns the first match in registry order, which need not be the nearest, and ignores the
// facing.
MainCharacter* CharacterTask::GetFirstTargetInRange(float attackRange) const {
    if (!root || !root->world) return nullptr;
    for (MainCharacter* c : root->world->Characters()) {
        if (!c->alive || c->characterSide != CharacterSide::Enemy ||
            c->GetState() == BaseCharacter::State::Die)
            continue;
        if (std::fabs(c->position.x - root->position.x) <= attackRange) return c;
    }
    return nullptr;
}

bool CharacterTask::CheckStop() const {
    MainCharacter* t = target.Get();
    return !t || t->Hp() <= 0 || !root || root->Hp() <= 0;
}

AnimData* CharacterTask::GetAttackAnim(CharacterData& d) const {
    AnimInfo* info = d.GetAnimInfo(AnimID::Attack);
    if (!info || info->animDatas.empty()) return nullptr;
    // The index wraps: 5 among 3 variants gives variant 2.
    return &info->animDatas[static_cast<std::size_t>(animAttackIndex) % info->animDatas.size()];
}

AnimInfo* CharacterTask::GetAnimInfo(AnimID id, float timeScale) const {
    if (!root || !root->data) return nullptr;
    AnimInfo* info = root->data->GetAnimInfo(id);
    if (!info) return nullptr;
    // Scales all variants of this animation, not just the one played later, and the scale stays
    // until the next call sets another.
    for (auto& a : info->animDatas) a.SetTimeScale(timeScale);
    return info;
}

AnimData* CharacterTask::GetAnimData(AnimID id, AnimDirection dir, float timeScale) const {
    AnimInfo* info = GetAnimInfo(id, timeScale);
    if (!info || info->animDatas.empty()) return nullptr;
    int matching = 0;
    for (const auto& a : info->animDatas) matching += a.direction == dir;
    if (matching == 0) return CollectionUtil::GetRandom(info->animDatas);
    // Draws among the matches only. With three matches and a pick of 1, the first match lowers it
    // to 0 and the second is returned; other directions do not touch the count.
    int pick = CollectionUtil::RandomInt(0, matching);
    for (auto& a : info->animDatas)
        if (a.direction == dir && pick-- == 0) return &a;
    return nullptr;
}

// Returns the variant even without a root, so a caller can go on to wait for its duration.
AnimData* CharacterTask::PlayAnim(AnimData* a, bool loopAnim, float timeScale, bool playEffect) {
    if (!a) return nullptr;
    a->SetTimeScale(timeScale);
    if (root) root->PlayAnim(*a, loopAnim, timeScale, playEffect);
    return a;
}

AnimData* CharacterTask::PlayAnim(AnimID id, bool loopAnim, float timeScale, int animIdx,
                                  bool playEffect) {
    AnimInfo* info = GetAnimInfo(id, timeScale);
    if (!info || info->animDatas.empty()) info = GetAnimInfo(AnimID::Idle, timeScale);
    if (!info || info->animDatas.empty()) return nullptr;
    auto n = info->animDatas.size();
    // Adding n before the second remainder brings negative indices into range: with 3 variants, -1
    // gives 2 and 4 gives 1.
    auto idx = static_cast<std::size_t>(((animIdx % static_cast<int>(n)) + static_cast<int>(n)) %
                                        static_cast<int>(n));
    return PlayAnim(&info->animDatas[idx], loopAnim, timeScale, playEffect);
}

void CharacterTask::SetAnimTimeScale(float s) {
    if (root) root->SetAnimTimeScale(s);
}

void CharacterTask::EmitFx(ItemID fx, BattleVec3 pos) const {
    if (fx == ItemID::None || !root || !root->world) return;
    root->world->EmitFx(fx, pos);
}

void CharacterTask::PlaySound(const char* sound) const {
    if (root && root->world) root->world->PlaySound(sound);
}

bool CharacterTask::IsPlayerRanged() const {
    return root && ItemType::IsRange(root->id);
}

}  // namespace mf
