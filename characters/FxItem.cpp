/*
 * Gives an effect its sound when spawned, then ages it and moves it with the bone it follows. If
 * the owner or its skeleton is gone, the effect stays at its last place and still runs out its
 * lifetime.
 */
#include "characters/FxItem.h"

#include "characters/CharacterAnim.h"
#include "core/CollectionUtil.h"

namespace mf {

void FxItem::OnSpawn(const std::function<void(std::string_view)>& playSound) {
    // Removes empty names for good, so the random pick cannot land on one.
    std::erase_if(clips, [](const std::string& c) { return c.empty(); });
    if (clips.empty() || !playSound) return;
    playSound(*CollectionUtil::GetRandom(clips));
}

void FxItem::Follow(MainCharacter* character, std::string boneName) {
    followBone = true;
    owner = character;
    bone = std::move(boneName);
}

void FxItem::Unfollow() {
    followBone = false;
    owner = CharRef();
    bone.clear();
}

bool FxItem::Update(float dt) {
    if (!active) return false;
    age += dt;
    if (followBone) {
        MainCharacter* c = owner.Get();
        if (c && c->anim) {
            BattleVec3 p = c->anim->GetBonePos(bone);
            position.x = p.x;
            position.y = p.y;
        }
    }
    if (age >= lifetime) active = false;
    return active;
}

}  // namespace mf
