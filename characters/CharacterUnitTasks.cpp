// Bodies of the unit-specific attacks and the special moves. The attacks share one loop (target,
// face, reach, swing, strike at the event, rest); each gives its own timing and strike.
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
// Gives None for a null character or one without data, so callers need no check of their own.
ItemID BulletOf(const MainCharacter* c) {
    return c && c->data ? c->data->bulletID : ItemID::None;
}
// The reach comes from the chosen animation, so it can differ between attack variants. A distance
// equal to the range still counts as in reach: with range 2, a target at 2.0 is struck and one at
// 2.1 is not.
bool OutOfReach(const MainCharacter& me, const MainCharacter& t, const AnimData* a) {
    return BattleVec3::Distance(me.position, t.position) > AnimRange(a);
}
}  // namespace

// A coroutine that repeats swings until the target is gone or out of reach, a stop is seen, or
// Strike returns false. Subclasses steer it through Plan, BeginSwing, Strike and AfterStrike. The
// battle moves on during each wait, so the target is looked up again afterwards instead of
// trusting the old pointer.
TaskRoutine UnitAttackTask::Doing() {
    target = GetTarget();
    MainCharacter* t = target.Get();
    if (!t || !root) co_return;
    root->FaceTarget(*t);
    const SwingPlan plan = Plan();
    AnimInfo* info = GetAnimInfo(AnimID::Attack, 1);
    // Compared by address below to tell whether the chosen variant is the first one.
    const AnimData* first = info && !info->animDatas.empty() ? &info->animDatas[0] : nullptr;
    AnimData* attack = nullptr;
    AnimData* idle = nullptr;
    // chosen starts false, so the first pass picks the animations and dmg_. Later passes pick
    // again only with variantsPerSwing; otherwise each swing repeats the first choice.
    for (bool chosen = false;; chosen = !plan.variantsPerSwing) {
        if (!chosen) {
            attack = GetAnimData(AnimID::Attack, AnimDirection::Len, 1);
            idle = GetAnimData(AnimID::Idle, AnimDirection::Len, 1);
            if (!attack) co_return;
            dmg_ = AnimDmg(attack);
        }
        // t is refreshed here before OutOfReach dereferences it, so the order of these tests
        // matters.
        if ((plan.stopBeforeSwing && CheckStop()) || !(t = target.Get()) ||
            OutOfReach(*root, *t, attack))
            co_return;
        root->UpdateDepth();
        const bool isFirst = attack == first;
        // Runs before the stopOnceStarted test, so whatever a subclass prepares here has happened
        // even if the swing ends at once.
        BeginSwing(*t, *attack, isFirst);
        PlayAnim(attack, false, plan.attackTimeScale);
        if (plan.stopOnceStarted && CheckStop()) co_return;
        // strikeEvents multiplies the event time: with an event at 0.2 s, a plan of 3 waits 0.6 s.
        const float toStrike = plan.strikeEvents * AnimEventTime(attack);
        co_await Wait(toStrike);
        if (plan.stopAtStrike && CheckStop()) co_return;
        // The target may have vanished during the wait, so Strike can receive null. A false result
        // ends the task without the remaining waits.
        if (!Strike(target.Get(), *attack, isFirst)) co_return;
        co_await Wait(AfterStrike(*attack, toStrike));
        co_await Wait(AnimDuration(PlayAnim(idle, false, plan.idleTimeScale)));
    }
}

// By default the two waits of a swing add up to the animation's duration: 1.0 s with 0.3 s already
// waited leaves 0.7 s.
float UnitAttackTask::AfterStrike(const AnimData& attack, float waited) const {
    return AnimDuration(&attack) - waited;
}

UnitAttackTask::SwingPlan I_AttackTask::Plan() const {
    return {.idleTimeScale = 2};
}

bool I_AttackTask::Strike(MainCharacter* t, const AnimData& attack, bool) {
    // Ranged ids send a bullet that reports back through OnHit; the others deal the variant's
    // damage at the strike itself. The callback holds a pointer to this task, so the task must
    // still exist whenever it is called.
    if (ItemType::IsLexariRange(root->id)) {
        auto* b = ProjectileFactory::Emit<I_Bullet>(*root->world, BulletOf(root),
                                                    root->AnchorPos(boneTay));
        b->Fire(root, t, [this](MainCharacter* c) { OnHit(c); });
        PlaySound("Shoot");
    } else {
        t->GetHit(root, AnimDmg(&attack), AnimDir(&attack), ItemID::None, {});
    }
    return true;
}

UnitAttackTask::SwingPlan JokerAttackTask::Plan() const {
    return {.variantsPerSwing = true, .attackTimeScale = 0.5f, .strikeEvents = 2};
}

bool JokerAttackTask::Strike(MainCharacter* t, const AnimData&, bool first) {
    BattleVec3 from = root->AnchorPos(first ? boneTayXuong : boneTay);
    BattleVec3 aim = t->BoneBungPos() - from;
    // One bullet goes straight and two are turned by 20 to either side, all from the same anchor
    // and around a single aim taken at the strike.
    for (float turn : {0.f, 20.f, -20.f}) {
        Bullet* b = ProjectileFactory::EmitBullet(*root->world, BulletOf(root), from);
        b->Fire(
            root, aim.RotatedZ(turn), [this](MainCharacter* c) { OnHit(c); }, nullptr, nullptr);
    }
    PlaySound("Shoot");
    return true;
}

// A stop at the strike is ignored because BeginSwing has already emitted the bullet; leaving there
// would keep it held and unfired.
UnitAttackTask::SwingPlan LAttackTask::Plan() const {
    return {.idleTimeScale = 2, .stopAtStrike = false};
}

// The bullet appears at the start of the wind-up and the aim is fixed then, measured from the
// bullet itself: from (0, 1) to a target point at (0, 6) it is (0, 5). A target that moves before
// the strike does not change it.
void LAttackTask::BeginSwing(MainCharacter& t, const AnimData&, bool) {
    held_ = ProjectileFactory::EmitBullet(*root->world, BulletOf(root),
                                          root->AnchorPos(boneTay) + BattleVec3{0, 1, 0});
    aim_ = t.BoneBungPos() - held_->position;
}

bool LAttackTask::Strike(MainCharacter*, const AnimData&, bool) {
    // Fired even when the target died during the wind-up.
    if (held_->alive)
        held_->Fire(
            root, aim_, [this](MainCharacter* c) { OnHit(c); }, nullptr, nullptr);
    // Cleared whether or not the bullet was fired, so no pointer to it remains between swings.
    held_ = nullptr;
    PlaySound("Shoot");
    return true;
}

UnitAttackTask::SwingPlan V_AttackTask::Plan() const {
    return {.idleTimeScale = 0.5f,
            .stopBeforeSwing = false,
            .stopOnceStarted = true,
            .stopAtStrike = false};
}

// Keeps a world point, not a direction. Strike subtracts the beam's position from it, so the beam
// points to where the target was when the swing began.
void V_AttackTask::BeginSwing(MainCharacter& t, const AnimData&, bool) {
    aim_ = t.BoneBungPos();
}

bool V_AttackTask::Strike(MainCharacter*, const AnimData& attack, bool) {
    auto* beam =
        ProjectileFactory::Emit<LaserBeam>(*root->world, BulletOf(root), root->AnchorPos(boneTay));
    // The last argument equals the wait Doing makes after this strike, because this class's
    // AfterStrike ignores its second parameter.
    beam->Fire(root, boneTay, aim_ - beam->position, dmg_ / 3, AfterStrike(attack, 0));
    return true;
}

// With a 1.0 s animation and its event at 0.4 s this gives 1.6 s: 0.6 s of this swing plus 1.0 s.
float V_AttackTask::AfterStrike(const AnimData& attack, float) const {
    // The beam burns for the rest of this swing and the whole of the next.
    return 2 * AnimDuration(&attack) - AnimEventTime(&attack);
}

UnitAttackTask::SwingPlan W_AttackTask::Plan() const {
    return {.variantsPerSwing = true};
}

bool W_AttackTask::Strike(MainCharacter* t, const AnimData&, bool first) {
    // The anchor depends on the variant, and the direction below must be measured from the same
    // point for the shot to head at the target.
    BattleVec3 from = root->AnchorPos(first ? boneTayXuong : boneTay);
    auto* b = ProjectileFactory::Emit<W_Bullet>(*root->world, BulletOf(root), from);
    b->Fire(
        root, t->BoneBungPos() - from, [this](MainCharacter* c) { OnHit(c); }, nullptr, nullptr);
    PlaySound("Shoot");
    return true;
}

UnitAttackTask::SwingPlan ThorAttackTask::Plan() const {
    return {.strikeEvents = 3,
            .stopBeforeSwing = false,
            .stopOnceStarted = true,  // the charge effect goes with the task
            .stopAtStrike = false};
}

void ThorAttackTask::BeginSwing(MainCharacter&, const AnimData&, bool) {
    const ItemID tu = root->data ? root->data->tu_skill_fx : ItemID::None;
    if (tu != ItemID::None) EmitFx(tu, root->AnchorPos(boneVk));
}

bool ThorAttackTask::Strike(MainCharacter* t, const AnimData& attack, bool) {
    // The strike is emitted at the target's own position, so without a target there is no place
    // for it and the task ends.
    if (!t) return false;
    auto* strike =
        ProjectileFactory::Emit<ThorBullet>(*root->world, ItemID::ThorBullet, t->position);
    strike->SetRoot(root, &attack);
    return true;
}

// ---- special moves

void CharacterSkillTask::OnHit(MainCharacter* c) {
    // A projectile can arrive after its victim died, so a dead one takes nothing. Damage and
    // direction are read from variant_ at impact, not at firing.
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
    // A stop is looked at only between casts; a cast that has begun fires unless the target
    // vanishes. n falls after the full cast, so n = 2 allows two complete casts.
    while (!CheckStop() && n > 0 && (t = target.Get())) {
        PlayAnim(variant_, false, 1);
        co_await Wait(AnimEventTime(variant_));
        if (!(t = target.Get())) co_return;
        BattleVec3 from = root->AnchorPos(boneTay);
        Bullet* b = ProjectileFactory::EmitBullet(*root->world, BulletOf(root), from);
        b->Fire(
            root, t->BoneBungPos() - from, [this](MainCharacter* c) { OnHit(c); }, nullptr,
            nullptr);
        co_await Wait(AnimDuration(variant_) - AnimEventTime(variant_));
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
    // Only these two facings choose a variant. With another one variant_ keeps its value, null at
    // first, and null ends the task.
    if (f == Direction::Len)
        variant_ = GetAnimData(AnimID::Ultimate, AnimDirection::Len, 1);
    else if (f == Direction::Xuong)
        variant_ = GetAnimData(AnimID::Ultimate, AnimDirection::Xuong, 1);
    if (!variant_) co_return;
    MainCharacter* t;
    while (!CheckStop() && (t = target.Get())) {
        PlayAnim(variant_, false, 1);
        co_await Wait(AnimEventTime(variant_));
        if (!(t = target.Get())) co_return;
        const ItemID ub = root->data ? root->data->ultimateBullet : ItemID::None;
        // Placed 15 above where the target stands at the event: for a target at (2, 3) it starts
        // at (2, 18) and is sent along (0, -15).
        auto* b = ProjectileFactory::Emit<SkillUltimateBullet>(*root->world, ub,
                                                               t->position + BattleVec3{0, 15, 0});
        b->Fire(
            root, t->position - b->position, [this](MainCharacter* c) { OnHit(c); }, nullptr, t);
        co_await Wait(AnimDuration(variant_) - AnimEventTime(variant_));
    }
}

TaskRoutine CharacterTocBienTask::Doing() {
    co_yield TaskRoutine::Frame{};
    if (!root) co_return;
    int a = CollectionUtil::RandomInt(0, 100);
    float r = CollectionUtil::RandomFloat(0.1f, 0.5f);
    float dx = CollectionUtil::RandomFloat(-0.5f, 0.5f);
    BattleVec3 p = root->position;
    // With y = 1, r = 0.3 and a start height of 2, a = 40 lands at 3.3 and a = 80 at 0.7. The
    // depth is reset to 0.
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

// A task ended during the stun's wait never reaches the last line of Doing, so the normal
// animation speed is restored here too.
void CharacterStunTask::Done() {
    CharacterTask::Done();
    SetAnimTimeScale(1);
}

}  // namespace mf
