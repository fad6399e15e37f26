/*
 * Plays the short life of a damage number and recycles the items. Emit hands out an item that is
 * not showing, and Show starts its timeline; Show must follow before the next Emit, which could
 * otherwise return the same item. Update drives the text from its age alone and calls Kill at the
 * end, which frees the item for reuse.
 */
#include "characters/DmgItem.h"

#include <algorithm>

#include "core/NumberUtils.h"
#include "engine/Ease.h"

namespace mf {

void DmgItem::Show(MainCharacter* character, int dmg, Direction /*hitDirection*/, bool isCrit,
                   bool dodge) {
    root = character;
    initialised = true;
    textLocalPosition = {};
    scale = 1;
    text = dodge ? "MISS" : NumberUtils::ToKMB(dmg);
    const bool player = character && character->characterSide == CharacterSide::Player;
    ownSide = player;
    if (player)
        colorIndex = dodge ? 2 : 0;
    else
        colorIndex = isCrit ? 2 : 1;
    grow_ = isCrit || dodge;
    showing = true;
    visible = true;
    alpha = 0;
    age = 0;
    if (character) anchor = character->position + offset;
}

void DmgItem::Update(float dt) {
    if (!showing) return;
    age += dt;
    // Fade in, grow and rise together; when the rise arrives, fade out and go.
    alpha = std::min(age / kFadeIn, 1.0f);
    // At age 0.1 the rise is a third done: alpha is 0.5 and a growing number has scale 1.07.
    const float rise = std::min(age / kRise, 1.0f);
    if (grow_) scale = 1 + (kGrownScale - 1) * rise;
    textLocalPosition = {0, kRiseHeight * EaseEvaluate(Ease::OutQuart, rise), 0};
    // Replaces the fade-in value once the rise is over: at age 0.4 alpha is back to 0.5.
    if (age > kRise) alpha = std::max(0.0f, 1 - (age - kRise) / kFadeOut);
    if (MainCharacter* c = root.Get()) anchor = c->position + offset;
    if (age >= kRise + kFadeOut) Kill();
}

void DmgItem::Kill() {
    showing = false;
    visible = false;
    root = CharRef();
}

Color DmgItem::CurrentColor() const {
    // Must come first, since the clamp below needs an upper bound of at least 0.
    if (colors.empty()) return Color::white();
    return colors[std::size_t(std::clamp(colorIndex, 0, int(colors.size()) - 1))];
}

DmgItem* DmgItemPool::Emit() {
    for (auto& i : items_)
        if (!i->showing) {
            // Saved before the reset, which would put the default colours back.
            std::vector<Color> colors = std::move(i->colors);
            *i = DmgItem();
            i->colors = std::move(colors);  // authored once per item
            return i.get();
        }
    items_.push_back(std::make_unique<DmgItem>());
    return items_.back().get();
}

void DmgItemPool::Update(float dt) {
    for (auto& i : items_) i->Update(dt);
}

void DmgItemPool::Clear() {
    for (auto& i : items_) i->Kill();
}

std::vector<const DmgItem*> DmgItemPool::Live() const {
    std::vector<const DmgItem*> out;
    for (const auto& i : items_)
        if (i->showing) out.push_back(i.get());
    return out;
}

std::size_t DmgItemPool::LiveCount() const {
    std::size_t n = 0;
    for (const auto& i : items_) n += i->showing ? 1 : 0;
    return n;
}

}  // namespace mf
