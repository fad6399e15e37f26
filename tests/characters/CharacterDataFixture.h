// Small in-memory registries and a fixed stat context for the definition tests: each test
// installs exactly the levels, maps and heroes it needs and restores the game's afterwards.
#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "characters/CharacterDataFixedContext.h"
#include "characters/CharacterDataManager.h"

namespace mf::test {

// Length and event each go into two fields, so a test sees the pair differ only if the code under
// test changed one.
inline AnimData Variant(const char* clip, float length, float event = 0, float range = 1) {
    AnimData a;
    a.anim = clip;
    a.animLength = length;
    a.duration = length;
    a.animEventNormal = event;
    a.animEvent = event;
    a.attackRange = range;
    return a;
}

// Builds three variants, two Idle and one Attack, and leaves their dmg unset; copies are expected
// to fill it in.
inline CharacterData Unit(ItemID id, int hp, int atk, int mergeOrder = 0) {
    CharacterData d;
    d.id = id;
    d.baseHP = hp;
    d.baseAtk = atk;
    d.mergeOrder = mergeOrder;
    d.hp.SetValue(hp);
    AnimInfo idle;
    idle.id = AnimID::Idle;
    idle.animDatas = {Variant("Idle_1", 1.2f), Variant("Idle_2", 1.6f)};
    AnimInfo attack;
    attack.id = AnimID::Attack;
    attack.animDatas = {Variant("Attack_1", 0.8f, 0.4f, 1.4f)};
    d.animInfos = {idle, attack};
    return d;
}

// Position i, from 0, has 100(i+1) hit points and 10(i+1) attack in the melee chain, 50(i+1) and
// 20(i+1) in the ranged one. Danh_Gan_6 and Danh_Xa_3 thus tie at attack 60.
class CharacterDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        ctx = std::make_shared<CharacterDataFixedContext>();
        CharacterDataContext::Install(ctx);
        auto m = std::make_unique<CharacterDataManager>();
        for (int i = 0; i < 10; ++i) {
            m->meelesMergerOrder.push_back(
                Unit(ItemID(int(ItemID::Danh_Gan_1) + i), 100 * (i + 1), 10 * (i + 1), i));
            m->rangesMergerOrder.push_back(
                Unit(ItemID(int(ItemID::Danh_Xa_1) + i), 50 * (i + 1), 20 * (i + 1), i));
        }
        m->bossesData.push_back(Unit(ItemID::Boss_meo_1, 5000, 900, 1));
        // Taken before the move, which passes on ownership but leaves the object where it is.
        registry = m.get();
        CharacterDataManager::SetInstance(std::move(m));
    }
    void TearDown() override {
        CharacterDataContext::Install(nullptr);
        CharacterDataManager::SetInstance(nullptr);
    }
    // The id must be in the registry, since the result of Get is dereferenced unchecked.
    const CharacterData& Def(ItemID id) { return *registry->Get(id); }

    std::shared_ptr<CharacterDataFixedContext> ctx;
    // Not owned; valid until TearDown replaces the instance.
    CharacterDataManager* registry = nullptr;
};

}  // namespace mf::test
