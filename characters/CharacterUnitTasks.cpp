// Bodies of the unit-specific attacks and the special moves. Each attack follows the standard
// loop (target, face, reach, swing, strike at the event, rest) with its own timing and strike.
#include <algorithm>

#include "characters/AnimData.h"
#include "characters/AnimInfo.h"
#include "characters/BattleWorld.h"
#include "characters/Bullet.h"
#include "characters/CharacterData.h"
#include "characters/CharacterSkillTask.h"
#include "characters/CharacterStunTask.h"
#include "characters/CharacterTocBienTask.h"
#include "characters/CharacterUltimateSkill.h"
#include "characters/I_AttackTask.h"
#include "characters/I_Bullet.h"
#include "characters/JokerAttackTask.h"
#include "characters/LAttackTask.h"
#include "characters/LaserBeam.h"
#include "characters/ProjectileFactory.h"
#include "characters/SkillUltimateBullet.h"
#include "characters/Skill_ICE.h"
#include "characters/ThorAttackTask.h"
#include "characters/ThorBullet.h"
#include "characters/V_AttackTask.h"
#include "characters/W_AttackTask.h"
#include "characters/W_Bullet.h"
#include "core/CollectionUtil.h"
#include "core/ItemType.h"

namespace mf {

namespace {
ItemID BulletOf(const MainCharacter* c) {
    return c && c->data ? c->data->bulletID : ItemID::None;
}
bool OutOfReach(const MainCharacter& me, const MainCharacter& t, const AnimData* a) {
    return BattleVec3::Distance(me.position, t.position) > AnimRange(a);
}
}  // namespace

TaskRoutine I_AttackTask::Doing() {
    target = GetTarget();
    MainCharacter* t = target.Get();
    if (!t || !root) co_return;
    root->FaceTarget(*t);
    AnimData* attack = GetAnimData(AnimID::Attack, AnimDirection::Len, 1);
    AnimData* idle = GetAnimData(AnimID::Idle, AnimDirection::Len, 1);
    if (!attack) co_return;
    dmg_ = AnimDmg(attack);
    for (;;) {
        if (CheckStop() || !(t = target.Get()) || OutOfReach(*root, *t, attack)) co_return;
        root->UpdateDepth();
        PlayAnim(attack, false, 1);
        co_await Wait(AnimEvent(attack));
        if (CheckStop()) co_return;
        t = target.Get();
        if (ItemType::IsLexariRange(root->id)) {
            auto* b = ProjectileFactory::Emit<I_Bullet>(*root->world, BulletOf(root),
                                                        root->AnchorPos(boneTay));
            b->Fire(root, t, [this](MainCharacter* c) { OnHit(c); });
            PlaySound("Shoot");
        } else {
            t->GetHit(root, AnimDmg(attack), AnimDir(attack), ItemID::None, {});
        }
        co_await Wait(AnimDuration(attack) - AnimEvent(attack));
        co_await Wait(AnimDuration(PlayAnim(idle, false, 2)));
    }
}

TaskRoutine JokerAttackTask::Doing() {
    target = GetTarget();
    MainCharacter* t = target.Get();
    if (!t || !root) co_return;
    root->FaceTarget(*t);
    AnimInfo* info = GetAnimInfo(AnimID::Attack, 1);
    const AnimData* first = info && !info->animDatas.empty() ? &info->animDatas[0] : nullptr;
    for (;;) {
        AnimData* attack = GetAnimData(AnimID::Attack, AnimDirection::Len, 1);
        AnimData* idle = GetAnimData(AnimID::Idle, AnimDirection::Len, 1);
        if (!attack) co_return;
        dmg_ = AnimDmg(attack);
        if (CheckStop() || !(t = target.Get()) || OutOfReach(*root, *t, attack)) co_return;
        root->UpdateDepth();
        PlayAnim(attack, false, 0.5f);
        co_await Wait(2 * AnimEvent(attack));
        if (CheckStop()) co_return;
        t = target.Get();
        BattleVec3 from = root->AnchorPos(attack == first ? boneTayXuong : boneTay);
        BattleVec3 aim = t->BoneBungPos() - from;
        for (float turn : {0.f, 20.f, -20.f}) {
            Bullet* b = ProjectileFactory::EmitBullet(*root->world, BulletOf(root), from);
            b->Fire(
                root, aim.RotatedZ(turn), [this](MainCharacter* c) { OnHit(c); }, nullptr, nullptr);
        }
        PlaySound("Shoot");
        co_await Wait(AnimDuration(attack) - 2 * AnimEvent(attack));
        co_await Wait(AnimDuration(PlayAnim(idle, false, 1)));
    }
}

TaskRoutine LAttackTask::Doing() {
    target = GetTarget();
    MainCharacter* t = target.Get();
    if (!t || !root) co_return;
    root->FaceTarget(*t);
    AnimData* attack = GetAnimData(AnimID::Attack, AnimDirection::Len, 1);
    AnimData* idle = GetAnimData(AnimID::Idle, AnimDirection::Len, 1);
    if (!attack) co_return;
    dmg_ = AnimDmg(attack);
    for (;;) {
        if (CheckStop() || !(t = target.Get()) || OutOfReach(*root, *t, attack)) co_return;
        root->UpdateDepth();
        PlayAnim(attack, false, 1);
        Bullet* b = ProjectileFactory::EmitBullet(*root->world, BulletOf(root),
                                                  root->AnchorPos(boneTay) + BattleVec3{0, 1, 0});
        BattleVec3 dir = t->BoneBungPos() - b->position;
        co_await Wait(AnimEvent(attack));
        // Fired even when the target died during the wind-up.
        if (b->alive)
            b->Fire(
                root, dir, [this](MainCharacter* c) { OnHit(c); }, nullptr, nullptr);
        PlaySound("Shoot");
        co_await Wait(AnimDuration(attack) - AnimEvent(attack));
        co_await Wait(AnimDuration(PlayAnim(idle, false, 2)));
    }
}

TaskRoutine V_AttackTask::Doing() {
    target = GetTarget();
    MainCharacter* t = target.Get();
    if (!t || !root) co_return;
    root->FaceTarget(*t);
    AnimData* attack = GetAnimData(AnimID::Attack, AnimDirection::Len, 1);
    AnimData* idle = GetAnimData(AnimID::Idle, AnimDirection::Len, 1);
    if (!attack) co_return;
    dmg_ = AnimDmg(attack);
    for (;;) {
        if (!(t = target.Get()) || OutOfReach(*root, *t, attack)) co_return;
        root->UpdateDepth();
        PlayAnim(attack, false, 1);
        if (CheckStop()) co_return;
        BattleVec3 aim = t->BoneBungPos();
        co_await Wait(AnimEvent(attack));
        const float beamTime = 2 * AnimDuration(attack) - AnimEvent(attack);
        auto* beam = ProjectileFactory::Emit<LaserBeam>(*root->world, BulletOf(root),
                                                        root->AnchorPos(boneTay));
        beam->Fire(root, boneTay, aim - beam->position, dmg_ / 3, beamTime);
        co_await Wait(beamTime);
        co_await Wait(AnimDuration(PlayAnim(idle, false, 0.5f)));
    }
}

TaskRoutine W_AttackTask::Doing() {
    target = GetTarget();
    MainCharacter* t = target.Get();
    if (!t || !root) co_return;
    root->FaceTarget(*t);
    AnimInfo* info = GetAnimInfo(AnimID::Attack, 1);
    const AnimData* first = info && !info->animDatas.empty() ? &info->animDatas[0] : nullptr;
    for (;;) {
        AnimData* attack = GetAnimData(AnimID::Attack, AnimDirection::Len, 1);
        AnimData* idle = GetAnimData(AnimID::Idle, AnimDirection::Len, 1);
        if (!attack) co_return;
        dmg_ = AnimDmg(attack);
        if (CheckStop() || !(t = target.Get()) || OutOfReach(*root, *t, attack)) co_return;
        root->UpdateDepth();
        PlayAnim(attack, false, 1);
        co_await Wait(AnimEvent(attack));
        if (CheckStop()) co_return;
        t = target.Get();
        BattleVec3 from = root->AnchorPos(attack == first ? boneTayXuong : boneTay);
        auto* b = ProjectileFactory::Emit<W_Bullet>(*root->world, BulletOf(root), from);
        b->Fire(
            root, t->BoneBungPos() - from, [this](MainCharacter* c) { OnHit(c); }, nullptr,
            nullptr);
        PlaySound("Shoot");
        co_await Wait(AnimDuration(attack) - AnimEvent(attack));
        co_await Wait(AnimDuration(PlayAnim(idle, false, 1)));
    }
}

TaskRoutine ThorAttackTask::Doing() {
    target = GetTarget();
    MainCharacter* t = target.Get();
    if (!t || !root) co_return;
    root->FaceTarget(*t);
    AnimData* attack = GetAnimData(AnimID::Attack, AnimDirection::Len, 1);
    AnimData* idle = GetAnimData(AnimID::Idle, AnimDirection::Len, 1);
    if (!attack) co_return;
    for (;;) {
        if (!(t = target.Get()) || OutOfReach(*root, *t, attack)) co_return;
        root->UpdateDepth();
        const ItemID tu = root->data ? root->data->tu_skill_fx : ItemID::None;
        if (tu != ItemID::None) EmitFx(tu, root->AnchorPos(boneVk));
        PlayAnim(attack, false, 1);
        if (CheckStop()) co_return;  // the charge effect goes with the task
        co_await Wait(3 * AnimEvent(attack));
        t = target.Get();
        if (!t) co_return;
        auto* strike =
            ProjectileFactory::Emit<ThorBullet>(*root->world, ItemID::ThorBullet, t->position);
        strike->SetRoot(root, attack);
        co_await Wait(AnimDuration(attack) - 3 * AnimEvent(attack));
        co_await Wait(AnimDuration(PlayAnim(idle, false, 1)));
    }
}

// ---- special moves

void CharacterSkillTask::OnHit(MainCharacter* c) {
    if (!c || c->GetState() == BaseCharacter::State::Die) return;
    c->GetHit(root, AnimDmg(variant_), AnimDir(variant_), ItemID::None, {});
}

TaskRoutine CharacterSkillTask::Doing() {
    // Nothing else aims the skill, so it takes the nearest enemy when it starts.
    target = GetTarget();
    if (!target || !root) co_return;
    Direction f = root->Facing();
    if (f == Direction::Len)
        variant_ = GetAnimData(AnimID::Skill, AnimDirection::Len, 1);
    else if (f == Direction::Xuong)
        variant_ = GetAnimData(AnimID::Skill, AnimDirection::Xuong, 1);
    if (!variant_) co_return;
    int n = CollectionUtil::RandomInt(1, 3);
    MainCharacter* t;
    while (!CheckStop() && n > 0 && (t = target.Get())) {
        PlayAnim(variant_, false, 1);
        co_await Wait(AnimEvent(variant_));
        if (!(t = target.Get())) co_return;
        BattleVec3 from = root->AnchorPos(boneTay);
        Bullet* b = ProjectileFactory::EmitBullet(*root->world, BulletOf(root), from);
        b->Fire(
            root, t->BoneBungPos() - from, [this](MainCharacter* c) { OnHit(c); }, nullptr,
            nullptr);
        co_await Wait(AnimDuration(variant_) - AnimEvent(variant_));
        --n;
    }
}

void CharacterUltimateSkill::OnHit(MainCharacter* c) {
    if (!c || c->GetState() == BaseCharacter::State::Die) return;
    c->GetHit(root, AnimDmg(variant_), AnimDir(variant_), ItemID::None, {});
}

TaskRoutine CharacterUltimateSkill::Doing() {
    target = GetTarget();
    if (!target || !root) co_return;
    Direction f = root->Facing();
    if (f == Direction::Len)
        variant_ = GetAnimData(AnimID::Ultimate, AnimDirection::Len, 1);
    else if (f == Direction::Xuong)
        variant_ = GetAnimData(AnimID::Ultimate, AnimDirection::Xuong, 1);
    if (!variant_) co_return;
    MainCharacter* t;
    while (!CheckStop() && (t = target.Get())) {
        PlayAnim(variant_, false, 1);
        co_await Wait(AnimEvent(variant_));
        if (!(t = target.Get())) co_return;
        const ItemID ub = root->data ? root->data->ultimateBullet : ItemID::None;
        auto* b = ProjectileFactory::Emit<SkillUltimateBullet>(*root->world, ub,
                                                               t->position + BattleVec3{0, 15, 0});
        b->Fire(
            root, t->position - b->position, [this](MainCharacter* c) { OnHit(c); }, nullptr, t);
        co_await Wait(AnimDuration(variant_) - AnimEvent(variant_));
    }
}

TaskRoutine CharacterTocBienTask::Doing() {
    co_yield TaskRoutine::Frame{};
    if (!root) co_return;
    int a = CollectionUtil::RandomInt(0, 100);
    float r = CollectionUtil::RandomFloat(0.1f, 0.5f);
    float dx = CollectionUtil::RandomFloat(-0.5f, 0.5f);
    BattleVec3 p = root->position;
    root->position = {p.x + dx, a <= 50 ? p.y + y + r : p.y - y - r, 0};
}

TaskRoutine CharacterStunTask::Doing() {
    if (!root) co_return;
    auto* ice = ProjectileFactory::Emit<Skill_ICE>(*root->world, ItemID::ICE, root->position);
    ice->SetData(root, duration_);
    SetAnimTimeScale(0.1f);
    co_await Wait(duration_);
    SetAnimTimeScale(1);
}

void CharacterStunTask::Done() {
    CharacterTask::Done();
    SetAnimTimeScale(1);
}

}  // namespace mf
