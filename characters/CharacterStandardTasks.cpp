// Bodies of the standard tasks (one file: each is a few lines of timing).
#include <algorithm>
#include <cmath>

#include "characters/AnimData.h"
#include "characters/AnimInfo.h"
#include "characters/BattleWorld.h"
#include "characters/Bullet.h"
#include "characters/CardSkillLauncher.h"
#include "characters/CharacterAttackTask.h"
#include "characters/CharacterData.h"
#include "characters/CharacterDieTask.h"
#include "characters/CharacterEndGameTask.h"
#include "characters/CharacterHitTask.h"
#include "characters/CharacterIdleTask.h"
#include "characters/CharacterMoveTask.h"
#include "characters/CharacterReturnTask.h"
#include "characters/CharacterWaitForStart.h"
#include "characters/ProjectileFactory.h"
#include "core/CollectionUtil.h"
#include "core/ItemType.h"

namespace mf {

// Plays whole idles until the wait runs out. The remainder is tested only between plays: with a
// wait of 2 s and an idle of 0.8 s it goes 1.2, 0.4, -0.4, so the task lasts about 2.4 s.
TaskRoutine CharacterWaitForStart::Doing() {
    const CardSkillSettings& s = CardSkillLauncher::Settings();
    if (s.selectedSkill == ItemID::Skill_None || !s.showSkill) co_return;
    float wait = s.AnyUnlockedBesidesIce() ? s.waitDuration : s.waitDuration + 1.f;
    while (wait >= 0) {
        AnimData* idle = PlayAnim(GetAnimData(AnimID::Idle, AnimDirection::Len, 1), false, 1);
        float d = AnimDuration(idle);
        float elapsed = 0;
        // A missing or zero-length idle still lets the time run out.
        do {
            co_yield TaskRoutine::Frame{};
            elapsed += Dt();
            wait -= Dt();
        } while (elapsed < d);
    }
}

// Yields before it looks at anything, so a target or an end-of-match state set by then leaves the
// animation alone. Facings other than Len and Xuong keep the current one too.
TaskRoutine CharacterIdleTask::Doing() {
    co_yield TaskRoutine::Frame{};
    if (target || !root) co_return;
    auto st = root->GetState();
    if (st == BaseCharacter::State::Win || st == BaseCharacter::State::Lose) co_return;
    Direction f = root->Facing();
    if (f == Direction::Len)
        PlayAnim(GetAnimData(AnimID::Idle, AnimDirection::Len, 1), true, 1);
    else if (f == Direction::Xuong)
        PlayAnim(GetAnimData(AnimID::Idle, AnimDirection::Xuong, 1), true, 1);
}

// Heads for a point beside the target and follows as it moves. With an attack range of 2 the
// offset is 1.5: a target at x 5 is met at 6.5 from the right or 3.5 from the left. The side is
// chosen once, at the start.
TaskRoutine CharacterMoveTask::Doing() {
    if (!root) co_return;
    const ItemID id = root->id;
    if (!ItemType::IsMeele(id) && !ItemType::IsLexariMelee(id) && !ItemType::IsMonsterMelee(id))
        co_return;
    AnimData* a = GetAnimData(AnimID::Attack, AnimDirection::Len, 1);
    target = GetTarget();
    MainCharacter* t = target.Get();
    if (!t) co_return;
    PlayAnim(GetAnimData(AnimID::Run, AnimDirection::Len, 1), true, 1);
    float offset = AnimRange(a) - 0.5f;
    if (!(root->position.x > t->position.x)) offset = -offset;
    // The distance test already holds the vertical gap to 0.5, so this tolerance tightens the stop
    // only when it is drawn below that.
    const float r = CollectionUtil::RandomFloat(0.1f, 1.f);
    BattleWorld& w = *root->world;
    // Arrival is not tested on the first pass, so even a character already in place spends a frame
    // here.
    bool first = true;
    while ((t = target.Get()) != nullptr) {
        root->FaceTarget(*t);
        BattleVec3 dest = t->position + BattleVec3{offset, 0, 0};
        dest.x = std::clamp(dest.x, w.minX, w.maxX);
        dest.y = std::clamp(dest.y, w.minY, w.maxY);
        if (!first && BattleVec3::Distance(root->position, dest) <= 0.5f &&
            std::fabs(root->position.y - dest.y) <= r)
            co_return;
        first = false;
        root->position = BattleVec3::MoveTowards(root->position, dest, moveSpeed * Dt());
        root->UpdateDepth();
        co_yield TaskRoutine::Frame{};
    }
}

void CharacterAttackTask::OnHit(MainCharacter* hitCharacter) {
    if (!hitCharacter || hitCharacter->GetState() == BaseCharacter::State::Die) return;
    hitCharacter->GetHit(root, dmg_, AnimDirection::Xuong, ItemID::None, {});
}

// Repeats whole rounds: pick a variant, check its reach, play it, strike at its event time, wait
// out the rest, then idle once. Reach is tested only at the start of a round, so a target that
// steps away during the wind-up is still struck.
TaskRoutine CharacterAttackTask::Doing() {
    target = GetTarget();
    MainCharacter* t = target.Get();
    if (!t || !root) co_return;
    root->FaceTarget(*t);
    AnimInfo* info = GetAnimInfo(AnimID::Attack, 1);
    const AnimData* first = info && !info->animDatas.empty() ? &info->animDatas[0] : nullptr;
    const bool ranged = IsPlayerRanged();
    for (;;) {
        if (CheckStop()) co_return;
        AnimData* attack = GetAnimData(AnimID::Attack, AnimDirection::Len, 1);
        AnimData* idle = GetAnimData(AnimID::Idle, AnimDirection::Len, 1);
        if (!attack) co_return;
        dmg_ = AnimDmg(attack);
        t = target.Get();
        if (!t) co_return;
        if (BattleVec3::Distance(root->position, t->position) > AnimRange(attack)) co_return;
        root->UpdateDepth();
        PlayAnim(attack, false, ranged ? 0.5f : 1.f);
        const ItemID tu = root->data ? root->data->tu_skill_fx : ItemID::None;
        if (tu != ItemID::None) EmitFx(tu, root->AnchorPos(hasBoneTu ? boneTu : boneTay));
        // Half playing speed doubles the wait for the event: 0.3 s becomes 0.6 s.
        const float ev = AnimEventTime(attack) * (ranged ? 2.f : 1.f);
        co_await Wait(ev);
        // Hit points may have run out during the wind-up. Passing this test also means the target
        // still exists, so t needs no null check below.
        if (CheckStop()) co_return;
        t = target.Get();
        const ItemID id = root->id;
        if (ItemType::IsRange(id) || ItemType::IsBoss(id) || ItemType::IsLexariRange(id) ||
            ItemType::IsMontserRange(id)) {
            BattleVec3 from = root->AnchorPos(attack == first ? boneTayXuong : boneTay);
            // A shot deals its damage through OnHit, when the bullet reports a hit. Without a
            // bullet the round simply goes on.
            Bullet* b = ProjectileFactory::EmitBullet(*root->world, root->data->bulletID, from);
            if (b)
                b->Fire(
                    root, t->BoneBungPos() - b->position, [this](MainCharacter* c) { OnHit(c); },
                    nullptr, t);
            PlaySound("Shoot");
        } else {
            t->GetHit(root, AnimDmg(attack), AnimDir(attack), ItemID::None, {});
        }
        // Zero or negative when the event lies at or past the end of the animation; Wait then
        // returns without spending a frame.
        co_await Wait(AnimDuration(attack) - ev);
        AnimData* played = PlayAnim(idle, false, 1);
        co_await Wait(AnimDuration(played));
    }
}

TaskRoutine CharacterReturnTask::Doing() {
    co_yield TaskRoutine::Frame{};
}

// Without a Hit animation the idle stands in, and its length then sets how long the reaction
// lasts.
TaskRoutine CharacterHitTask::Doing() {
    if (!root) co_return;
    root->SetFacing(root->hitDirection);
    AnimID which = root->data && root->data->GetAnimInfo(AnimID::Hit) ? AnimID::Hit : AnimID::Idle;
    AnimData* a = PlayAnim(which, false, 1, 0);
    co_await Wait(AnimDuration(a));
}

TaskRoutine CharacterDieTask::Doing() {
    if (!root) co_return;
    AnimData* a = PlayAnim(GetAnimData(AnimID::Die, AnimDirection::Len, 1), false, 1);
    PlaySound("Death");
    root->sortingOrder = 0;
    co_await Wait(AnimDuration(a));
}

// The kill waits for Done, so Doing can play the death animation on a character that is still
// there.
void CharacterDieTask::Done() {
    CharacterTask::Done();
    if (root && root->alive) root->Kill();
}

// The animation loops, but the task lasts only one length of it.
TaskRoutine CharacterEndGameTask::Doing() {
    AnimInfo* info = GetAnimInfo(AnimID::Victory, 1);
    if (!info || info->animDatas.empty()) co_return;
    AnimData* a = PlayAnim(CollectionUtil::GetRandom(info->animDatas), true, 1);
    co_await Wait(AnimDuration(a));
}

void CharacterEndGameTask::Done() {
    CharacterTask::Done();
    used = true;
}

}  // namespace mf
