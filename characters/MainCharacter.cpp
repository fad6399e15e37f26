/*
 * Keeps a board unit's life in step with its hit points. A hit lowers the value in the unit's
 * private data; the listener added in LoadConfigData turns 0 or less into the Die state, and
 * ChangeState applies each accepted state to the character before passing it to the modules. Setup
 * comes first, since it finds the definition and subscribes to the match and upgrade events. Dying
 * and leaving the board are separate steps: OnDie announces the death, while Kill clears alive,
 * which makes references to the unit go stale.
 */
#include "characters/MainCharacter.h"

#include "characters/AnimData.h"
#include "characters/BaseCharacterController.h"
#include "characters/BattleWorld.h"
#include "characters/CharacterData.h"
#include "characters/CharacterDataManager.h"
#include "characters/CharacterHpBar.h"
#include "core/GameEvent.h"

namespace mf {

MainCharacter::MainCharacter() : facing_(Direction::Len) {
    hitDirection = Direction::Left;
    attackDirection = AnimDirection::Len;
    appearAnim = AnimID::Idle;
}
MainCharacter::~MainCharacter() {
    // The subscriptions capture a raw this, so they must be gone before the object is.
    GameEvent::OnStartGame.RemoveListener(this);
    GameEvent::OnEndGame.RemoveListener(this);
    GameEvent::OnUpLevelHero.RemoveListener(this);
    GameEvent::OnUpStarHero.RemoveListener(this);
}

void MainCharacter::OnHeroUpgraded(ItemID hero) {
    // Only an unhurt unit of the player's, which is one standing on the board between matches.
    if (hero != id || characterSide != CharacterSide::Player || !alive || !data || !dataSave ||
        data->hp.Value() != data->maxHp)
        return;
    // The fresh instance only supplies numbers. The live data object stays, so its listeners and
    // pointers to its animations remain valid.
    std::shared_ptr<CharacterData> fresh = dataSave->CreateInstance(characterSide, 0);
    for (std::size_t i = 0; i < data->animInfos.size() && i < fresh->animInfos.size(); ++i) {
        auto& mine = data->animInfos[i].animDatas;
        const auto& theirs = fresh->animInfos[i].animDatas;
        for (std::size_t k = 0; k < mine.size() && k < theirs.size(); ++k)
            mine[k].dmg = theirs[k].dmg;
    }
    // The maximum goes first, so a listener reacting to the new hit points already finds the
    // matching maximum.
    data->maxHp = fresh->maxHp;
    data->hp.SetValue(fresh->hp.Value());  // the health bar hears it
}

void MainCharacter::OnStartGameEvent() {
    if (alive) ChangeState(State::Start);
}

void MainCharacter::OnEndGameEvent(bool isWin) {
    if (!alive) return;
    if (isWin && characterSide == CharacterSide::Player) ChangeState(State::Win);
    if (!isWin && characterSide == CharacterSide::Enemy) ChangeState(State::Lose);
}

void MainCharacter::Setup(ItemID newId, AnimID animID) {
    id = newId;
    appearAnim = animID;
    moduleCount = static_cast<int>(modules.size());
    // A definition assigned before Setup is kept; the lookup by id is only the fallback.
    if (!dataSave) dataSave = CharacterDataManager::Instance().Get(id);
    collider.enabled = true;
    facing_ = Direction::Len;
    sortingOrder = 10;
    currentAnim = nullptr;
    animTimeScale = 1;
    GameEvent::OnStartGame.Subscribe(this, [this] { OnStartGameEvent(); });
    GameEvent::OnEndGame.Subscribe(this, [this](bool w) { OnEndGameEvent(w); });
    GameEvent::OnUpLevelHero.Subscribe(this, [this](ItemID h) { OnHeroUpgraded(h); });
    GameEvent::OnUpStarHero.Subscribe(this, [this](ItemID h) { OnHeroUpgraded(h); });
    BaseInit();
}

bool MainCharacter::LoadConfigData() {
    if (!dataSave) {
        // Without a definition the old data is dropped, and Hp() then reads 0.
        data.reset();
        return false;
    }
    data = dataSave->CreateInstance(characterSide, 0);
    data->hp.AddListener(this, [this](int v) { OnHpChanged(v); });
    return true;
}

void MainCharacter::Init() {
    for (auto& m : modules) {
        // The root is set first so that a module can reach its character while initialising.
        m->SetRoot(this);
        m->BaseInit();
    }
}

int MainCharacter::Hp() const {
    return data ? data->hp.Value() : 0;
}
void MainCharacter::SetHp(int hp) {
    if (data) data->hp.SetValue(hp);
}

void MainCharacter::ChangeState(State newState, State oldState, BaseCharacter*,
                                std::shared_ptr<StateTransferData> transferData) {
    // A dead state is final: later requests, such as a win at the end of the match, reach neither
    // the character nor its modules.
    if (IsDeadState(GetState())) return;
    ApplyChangeState(newState, oldState, transferData);
    for (auto& m : modules) m->ChangeState(newState, oldState, this, transferData);
}

void MainCharacter::OnHpChanged(int hp) {
    if (hp <= 0) ChangeState(State::Die);
}

void MainCharacter::GetHit(MainCharacter* reason, int dmg, AnimDirection attackDir, ItemID hitFx,
                           BattleVec3 hitPos) {
    if (Hp() <= 0) return;
    // The result isn't clamped here: 10 hit points and 15 damage ask for -5.
    SetHp(Hp() - dmg);
    // The hit direction is the side the attacker stands on. With no attacker it is the side behind
    // the unit, so facing Right gives Left.
    if (reason)
        hitDirection = reason->position.x > position.x ? Direction::Right : Direction::Left;
    else
        hitDirection = facing_ == Direction::Right ? Direction::Left : Direction::Right;
    attackDirection = attackDir;
    // Modules get no effect and no position, because the effect is emitted once at the end of this
    // method.
    for (auto& m : modules) m->GetHit(reason, dmg, attackDir, ItemID::None, {});
    if (world && world->onDamageNumber) world->onDamageNumber(this, -dmg);
    if (dmg > 0 && world && world->onHit) world->onHit(this, reason);
    if (hitFx != ItemID::None && world) world->EmitFx(hitFx, position + hitPos);
}

void MainCharacter::GetHitBySkill(int dmg, AnimDirection attackDir, ItemID hitFx,
                                  BattleVec3 hitPos) {
    if (Hp() <= 0) return;
    SetHp(Hp() - dmg);
    // A skill has no attacker to compare positions with, so the side is fixed and onHit receives
    // null.
    hitDirection = Direction::Left;
    attackDirection = attackDir;
    for (auto& m : modules) m->GetHitBySkill(dmg, attackDir, ItemID::None, {});
    if (dmg > 0 && world && world->onDamageNumber) world->onDamageNumber(this, -dmg);
    if (dmg > 0 && world && world->onHit) world->onHit(this, nullptr);
    if (hitFx != ItemID::None && world) world->EmitFx(hitFx, position + hitPos);
}

void MainCharacter::OnDie() {
    // LaserBeam skips disabled colliders, so a dying unit no longer blocks the beam.
    collider.enabled = false;
    GameEvent::OnCharacterDie.Invoke(characterSide);
    GameEvent::OnKillICE.Invoke(this);
}

void MainCharacter::Update(float deltaTime) {
    OnUpdate();
    for (auto& m : modules) {
        m->OnUpdate();
        m->Update(deltaTime);
        // A module may kill its own character; the remaining modules must not run on a unit that
        // has left play.
        if (!alive) return;
    }
}

BattleVec3 MainCharacter::AnchorPos(BattleVec3 offset) const {
    // Offsets are mirrored for any facing but Right, including the Len set by Setup. An x offset
    // of 0.5 at scale 2 becomes 1 facing Right and -1 facing Left.
    float sx = facing_ == Direction::Right ? scale : -scale;
    return position + BattleVec3{offset.x * sx, offset.y * scale, offset.z};
}

Direction MainCharacter::Facing() const {
    return facing_;
}

void MainCharacter::SetFacing(Direction d) {
    facing_ = d;
    if (onFacing) onFacing(d);
}

void MainCharacter::FaceTarget(const MainCharacter& target) {
    SetFacing(position.x > target.position.x ? Direction::Left : Direction::Right);
}

void MainCharacter::UpdateDepth() {
    // Height 0 gives 1000 and height 2 gives 980, so the lower unit has the higher order.
    sortingOrder = static_cast<int>((100.f - position.y) * 10.f);
}

void MainCharacter::PlayAnim(const AnimData& a, bool loop, float timeScale, bool playEffect) {
    // Only the address is kept, so the variant must outlive its use as the current animation.
    currentAnim = &a;
    currentAnimLoop = loop;
    animTimeScale = timeScale;
    if (onPlayAnim) onPlayAnim(a, loop, timeScale, playEffect);
}

void MainCharacter::SetAnimTimeScale(float s) {
    animTimeScale = s;
    if (onAnimTimeScale) onAnimTimeScale(s);
}

void MainCharacter::Kill() {
    if (!alive) return;
    // Cleared before the clean-up so that a nested Kill returns at once and every CharRef to the
    // unit already reads null.
    alive = false;
    collider.enabled = false;
    if (auto* c = GetModule<BaseCharacterController>()) c->Stop();
    // Off the board (sold, merged, wiped with the scene): its bar goes with it.
    if (auto* bar = GetModule<CharacterHpBar>()) bar->OnDie();
    if (data) data->hp.RemoveListener(this);
}

}  // namespace mf
