/*
 * Turns a character's animation requests into skeleton playback, effects and sounds. Init builds
 * the skeleton and hangs hooks on the character, so PlayAnim, SetDirection and SetTimeScale go out
 * through root and come back here to act on the skeleton; without a root they act directly. Play
 * starts an animation and its effects, with delayed ones waiting in pending_. Update steps the
 * pre-battle idle, then the skeleton, then the waiting effects. Init must run before the rest, and
 * OnStart or OnDie ends the idle cycle.
 */
#include "characters/CharacterAnim.h"

#include <algorithm>

#include "characters/BattleWorld.h"
#include "characters/CharacterData.h"
#include "characters/FxItemPool.h"
#include "characters/MainCharacter.h"
#include "core/CollectionUtil.h"
#include "core/GameEvent.h"
#include "player/User.h"

namespace mf {

CharacterAnim::CharacterAnim() = default;

// The character's hooks reach this module through self_, which goes null here: the module may
// be destroyed as part of its character, whose hooks are then already gone, so it never
// touches the character from its destructor.
CharacterAnim::~CharacterAnim() {
    GameEvent::OnUpStarHero.RemoveListener(this);
    *self_ = nullptr;
}

// A lower y gives a higher order within a side: y 3 yields 170 for a player and y 2 yields 180.
// Enemies count from 100 instead of 20, so at y 3 they get 970.
int CharacterAnim::SetupSortingOrder(CharacterSide side, float y) {
    return static_cast<int>(((side == CharacterSide::Player ? 20.0f : 100.0f) - y) * 10.0f);
}

void CharacterAnim::Init() {
    GameEvent::OnUpStarHero.Subscribe(this, [this](ItemID id) { OnUpStar(id); });
    currentAnimation = AnimID::None;
    pending_.clear();
    idleRunning_ = false;
    if (!root) return;
    root->anim = this;
    std::weak_ptr<CharacterAnim*> self = self_;
    root->onPlayAnim = [self](const AnimData& a, bool loop, float ts, bool fx) {
        if (auto p = self.lock(); p && *p) (*p)->Play(a, loop, ts, fx);
    };
    root->onFacing = [self](Direction d) {
        if (auto p = self.lock(); p && *p) (*p)->FaceHook(d);
    };
    root->onAnimTimeScale = [self](float s) {
        if (auto p = self.lock(); p && *p && (*p)->skeleton) (*p)->skeleton->SetTimeScale(s);
    };
    direction_ = root->Facing();

    // Dropped first, so a second Init without usable data leaves no old skeleton behind; the other
    // methods cope with having none.
    skeleton.reset();
    if (data) {
        if (SkeletonDataPtr sk = data->spineData.SkeletonDataAsset()) {
            skeleton = std::make_unique<SkeletonAnimation>(sk);
            skeleton->AddEventListener([this](const SkeletonEventKey& e) { HandleEvent(e); });
            const auto& skins = data->spineData.skins;
            // Skin 1 is the normal choice, and only a list of exactly three offers its last entry
            // for the Noel theme. With fewer than two skins, none is set here.
            std::size_t skin = 1;
            if (skins.size() == 3 && root->world && root->world->theme == Theme::Noel) skin = 2;
            if (skin < skins.size()) skeleton->SetSkin(skins[skin]);
            skeleton->SetFlipX(direction_ != Direction::Right);
        }
    }
    SyncPlacement();
    root->sortingOrder = SetupSortingOrder(root->characterSide, root->position.y);
    StartPreBattleIdle();
}

void CharacterAnim::FaceHook(Direction d) {
    // Sets the skeleton directly: calling SetDirection from here would go to root and return
    // through this same hook.
    direction_ = d;
    if (skeleton) skeleton->SetFlipX(d != Direction::Right);
}

void CharacterAnim::OnStart() {
    idleRunning_ = false;
    ClearTracks();
}

void CharacterAnim::OnDie() {
    // A running idle cycle would otherwise play its next round over whatever animation follows the
    // death.
    idleRunning_ = false;
}

void CharacterAnim::OnUpStar(ItemID id) {
    // The event carries only a hero id, so enemies and other heroes are filtered out here.
    if (!root || root->characterSide != CharacterSide::Player || id != root->id || !skeleton ||
        !data)
        return;
    User& user = User::Instance();
    if (!user.userData) return;
    const UserHero* hero = user.GetHero(id);
    if (!hero) return;
    const auto& skins = data->spineData.skins;
    int idx = hero->SkinIdx();
    // An index outside the skin list leaves the current skin on.
    if (idx >= 0 && idx < int(skins.size())) skeleton->SetSkin(skins[std::size_t(idx)]);
}

Direction CharacterAnim::GetDirection() const {
    return root ? root->Facing() : direction_;
}

void CharacterAnim::SetDirection(Direction d) {
    if (root) {
        root->SetFacing(d);  // comes back through the facing hook
        return;
    }
    direction_ = d;
    if (skeleton) skeleton->SetFlipX(d != Direction::Right);
}

AnimInfo* CharacterAnim::GetAnimInfo(AnimID id, float timeScale) {
    if (!data) return nullptr;
    AnimInfo* info = data->GetAnimInfo(id);
    if (!info) return nullptr;
    // Writes the scale into the stored variants themselves, where it stays until another call
    // changes it.
    for (auto& a : info->animDatas) a.SetTimeScale(timeScale);
    return info;
}

AnimData* CharacterAnim::GetAnimData(AnimID id, AnimDirection attackDirection, float timeScale) {
    AnimInfo* info = GetAnimInfo(id, timeScale);
    if (!info || info->animDatas.empty()) return nullptr;
    std::vector<AnimData*> matching;
    for (auto& a : info->animDatas)
        if (a.direction == attackDirection) matching.push_back(&a);
    // No variant for this direction: any variant will do, so null comes back only when the
    // animation has none.
    if (matching.empty()) return CollectionUtil::GetRandom(info->animDatas);
    return *CollectionUtil::GetRandom(matching);
}

AnimData* CharacterAnim::PlayAnim(AnimID id, bool loop, float timeScale, int animIdx,
                                  bool playEffect) {
    if (!data) return nullptr;
    AnimInfo* info =
        data->FindAnimInfo(id) ? data->GetAnimInfo(id) : data->GetAnimInfo(AnimID::Idle);
    if (!info || info->animDatas.empty()) return nullptr;
    const int n = int(info->animDatas.size());
    // The double modulo wraps the index both ways: with three variants, 4 plays the second and -1
    // the last.
    AnimData& a = info->animDatas[std::size_t(((animIdx % n) + n) % n)];
    return PlayAnim(a, loop, timeScale, playEffect);
}

AnimData* CharacterAnim::PlayAnim(AnimData& animData, bool loop, float timeScale, bool playEffect) {
    animData.SetTimeScale(timeScale);
    if (root)
        root->PlayAnim(animData, loop, timeScale, playEffect);  // through the hook to Play
    else
        Play(animData, loop, timeScale, playEffect);
    return &animData;
}

void CharacterAnim::Play(const AnimData& a, bool loop, float timeScale, bool playEffect) {
    currentAnimation = a.id;
    // Back to the setup pose first, so nothing of the former animation shows through. Effects
    // still waiting from it stay in pending_ and start on time.
    ClearTracks();
    if (skeleton) {
        skeleton->SetTimeScale(timeScale);
        skeleton->SetAnimation(a.anim, loop, SkeletonAnimationState::kNoEnd);
    }
    for (const auto& e : a.effects)
        if (e) {
            // Pending effects keep their record alive even if the variant goes away.
            if (playEffect || e->alwayPlay) {
                if (e->delay > 0)
                    pending_.push_back({e.get(), a.id, e->delay, e});
                else
                    StartEffect(a.id, *e);
            }
        }
}

void CharacterAnim::SetTimeScale(float s) {
    if (root)
        root->SetAnimTimeScale(s);
    else if (skeleton)
        skeleton->SetTimeScale(s);
}

void CharacterAnim::PlayEffect(AnimID id, bool playEffect, const AnimEffect& effect) {
    if (!playEffect && !effect.alwayPlay) return;
    // The queued entry holds a bare pointer with no shared owner, so the caller must keep the
    // effect alive until its delay has run out.
    if (effect.delay > 0)
        pending_.push_back({&effect, id, effect.delay, nullptr});
    else
        StartEffect(id, effect);
}

void CharacterAnim::StartEffect(AnimID id, const AnimEffect& effect) {
    // The effects go to the pool of the character's world (none in a world that keeps none).
    FxItemPool* pool = root && root->world ? root->world->effects : nullptr;
    if (pool && !effect.fxItems.empty() && !effect.bone.empty()) {
        BattleVec3 p = GetBonePos(effect.bone);
        FxItem* fx = pool->Emit(*CollectionUtil::GetRandom(effect.fxItems));
        // Any earlier attachment is dropped first, so only effects with followBone end up tied to
        // the character.
        fx->Unfollow();
        if (effect.followBone && root) fx->Follow(root, effect.bone);
        fx->position = p;
        fx->localScale = {GetDirection() == Direction::Right ? 1.0f : -1.0f, 1, 1};
        fx->rotation = 0;
    }
    // Sounds do not depend on the visual part above and play even when no effect pool exists.
    // Those listed for Die are left out here.
    if (id != AnimID::Die && !effect.sounds.empty() && root && root->world)
        root->world->PlaySound(*CollectionUtil::GetRandom(effect.sounds));
}

void CharacterAnim::ClearTracks() {
    if (!skeleton) return;
    skeleton->SetToSetupPose();
    skeleton->ClearTracks();
}

BattleVec3 CharacterAnim::GetBonePos(std::string_view boneName) {
    BattleVec3 base = root ? root->position : BattleVec3{};
    if (!skeleton) return base;
    // The character may have moved since the last Update, so the skeleton is placed anew before
    // the bone is read. Without a skeleton or such a bone, the character's own position stands in.
    SyncPlacement();
    auto p = skeleton->GetBonePosition(boneName);
    if (!p) return base;
    return {p->x, p->y, base.z};
}

BattleVec3 CharacterAnim::GetBonePos(BoneID id) {
    const BoneData* b = data ? data->GetBoneData(id) : nullptr;
    if (!b) return root ? root->position : BattleVec3{};
    return GetBonePos(b->name);
}

void CharacterAnim::SyncPlacement() {
    if (!skeleton || !root) return;
    skeleton->SetPosition({root->position.x, root->position.y});
    skeleton->SetScale({root->scale, root->scale});
    skeleton->SetFlipX(root->Facing() != Direction::Right);
}

void CharacterAnim::HandleEvent(const SkeletonEventKey& e) {
    // Listeners hear each event by name, while animEvent is told only of the two it handles.
    OnHandleEvent.Invoke(e.name);
    if (animEvent) {
        if (e.name == "throw") animEvent->Throw();
        if (e.name == "refill") animEvent->Refill();
    }
}

// Before the battle: the ordinary idle several times, then the special idle (the second
// variant) once, and so on.
void CharacterAnim::StartPreBattleIdle() {
    idleRunning_ = false;
    if (!data) return;
    const AnimInfo* info = data->FindAnimInfo(AnimID::Idle);
    if (!info || info->animDatas.empty()) return;
    idleRunning_ = true;
    NextIdleRound(true);
}

void CharacterAnim::NextIdleRound(bool first) {
    AnimInfo* info = data->GetAnimInfo(AnimID::Idle);
    if (!info || info->animDatas.empty()) {
        idleRunning_ = false;
        return;
    }
    auto& variants = info->animDatas;
    const AnimData* special = variants.size() > 1 ? &variants[1] : nullptr;
    if (first) {
        // The first round may draw any variant, the special one included.
        idleCurrent_ = CollectionUtil::GetRandom(variants);
    } else {
        const AnimData* next = nullptr;
        // Takes the first variant other than the current one: two variants alternate, and a third
        // can only come up as the opening draw. A single variant simply repeats.
        for (const auto& v : variants)
            if (&v != idleCurrent_) {
                next = &v;
                break;
            }
        if (next) idleCurrent_ = next;
    }
    idleCount_ = idleCurrent_ == special ? 1 : CollectionUtil::RandomInt(3, 7);
    // With no time left, the step below starts the first play at once.
    idleLeft_ = 0;
    StepPreBattleIdle(0);
}

void CharacterAnim::StepPreBattleIdle(float dt) {
    idleLeft_ -= dt;
    if (idleLeft_ > 0) return;
    if (idleCount_ <= 0) {
        // The new round sets a fresh count and steps again by itself, so this call must not go on
        // to play a second time.
        NextIdleRound(false);
        return;
    }
    --idleCount_;
    // idleCurrent_ points into the list that GetAnimInfo returned as mutable, so the cast only
    // restores that access.
    AnimData* a = const_cast<AnimData*>(idleCurrent_);
    PlayAnim(*a, false, 1, true);
    // A variant without a duration counts as one second; at zero it would restart on each frame.
    // Three plays of 2 s start at about 0, 2 and 4 s, and the next round follows at 6 s.
    idleLeft_ = a->duration > 0 ? a->duration : 1.0f;
}

void CharacterAnim::Update(float deltaTime) {
    // Runs before the skeleton update, so an idle started now already advances in this frame.
    if (idleRunning_) StepPreBattleIdle(deltaTime);
    if (skeleton) {
        SyncPlacement();
        skeleton->Update(deltaTime);
    }
    if (!pending_.empty()) {
        // Effects whose delay ran out start now (a started effect may queue another).
        std::vector<PendingEffect> due;
        // Effects queued earlier in this same Update lose this frame's time too.
        for (auto& p : pending_) p.wait -= deltaTime;
        for (auto it = pending_.begin(); it != pending_.end();)
            if (it->wait <= 0) {
                due.push_back(*it);
                it = pending_.erase(it);
            } else {
                ++it;
            }
        for (const auto& p : due) StartEffect(p.id, *p.effect);
    }
}

}  // namespace mf
