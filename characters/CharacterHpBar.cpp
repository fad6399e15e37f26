#include "characters/CharacterHpBar.h"

#include <algorithm>

#include "characters/BattleWorld.h"
#include "characters/CharacterData.h"
#include "characters/MainCharacter.h"
#include "core/GameEvent.h"

namespace mf {

void CharacterHpBarItem::SetData(CharacterSide side) {
    sliderColor = side == CharacterSide::Player ? playerColor : enemyColor;
}

void CharacterHpBarItem::Kill() {
    active = false;
    owner = nullptr;
}

CharacterHpBarItem* CharacterHpBarPool::Emit() {
    CharacterHpBarItem* item = nullptr;
    for (auto& i : items_)
        if (!i->active) {
            item = i.get();
            break;
        }
    if (!item) {
        items_.push_back(std::make_unique<CharacterHpBarItem>());
        item = items_.back().get();
    }
    *item = CharacterHpBarItem();
    item->active = true;
    return item;
}

void CharacterHpBarPool::Clear() {
    for (auto& i : items_) i->Kill();
}

std::vector<const CharacterHpBarItem*> CharacterHpBarPool::Live() const {
    std::vector<const CharacterHpBarItem*> out;
    for (const auto& i : items_)
        if (i->active) out.push_back(i.get());
    return out;
}

std::size_t CharacterHpBarPool::LiveCount() const {
    std::size_t n = 0;
    for (const auto& i : items_) n += i->active ? 1 : 0;
    return n;
}

CharacterHpBar::CharacterHpBar() = default;

CharacterHpBar::~CharacterHpBar() {
    StopListening();
    GameEvent::OnMerge.RemoveListener(this);
    RemoveBar();
}

float CharacterHpBar::Ratio(int hp) const {
    if (maxHP <= 0) return 0;
    return static_cast<float>(hp) / static_cast<float>(maxHP);
}

void CharacterHpBar::Init() {
    StopListening();
    RemoveBar();
    if (!root || !root->world || !root->world->hpBars) return;
    maxHP = root->Hp();
    barItem = root->world->hpBars->Emit();
    barItem->owner = root;
    barItem->localPosition = offset;
    barItem->SetData(root->characterSide);
    OnHpChanged(root->Hp());
    // Without doubling: a pooled character is set up again for every battle.
    if (root->data) {
        listenedData_ = root->data;
        listenedData_->hp.AddListener(this, [this](int hp) { OnHpChanged(hp); });
    }
    GameEvent::OnMerge.Subscribe(this, [this](MainCharacter* c) { OnMerge(c); });
}

void CharacterHpBar::OnHpChanged(int hp) {
    // A hero upgraded while its unit stands on the board comes back with more hit points: they
    // are its new whole, or the bar would stay full after its first losses.
    maxHP = std::max(maxHP, hp);
    if (barItem) barItem->sliderScale = {Ratio(hp), 1, 1};
}

void CharacterHpBar::Update(float /*deltaTime*/) {
    if (!IsInit || GetState() == State::Die || !barItem || !root) return;
    barItem->localPosition = root->scale >= 1.1f ? BattleVec3{0, 1.6f, 0} : offset;
}

void CharacterHpBar::OnMerge(MainCharacter* c) {
    if (c && c == root) RemoveBar();
}

void CharacterHpBar::OnDie() {
    StopListening();
    RemoveBar();
}

void CharacterHpBar::RemoveBar() {
    // A scene wipe may have handed the item to another bar already.
    if (barItem && barItem->active && barItem->owner == root) barItem->Kill();
    barItem = nullptr;
}

void CharacterHpBar::StopListening() {
    if (listenedData_) listenedData_->hp.RemoveListener(this);
    listenedData_.reset();
}

}  // namespace mf
