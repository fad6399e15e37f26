/*
 * Turns an authored definition into the private copy a fighter lives on, and derives boss, map,
 * hero and enemy stats and upgrade costs from it. Both Create functions end in MakeCopy, which
 * filters variants by star, settles the stats and then writes hit points and damage. The stat
 * rules read levels, maps and formations from the CharacterDataContext, so one must be installed
 * before a copy is made; boss rules also look up other units in CharacterDataManager.
 */
#include "characters/CharacterData.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "characters/CharacterDataContext.h"
#include "characters/CharacterDataManager.h"
#include "core/ItemType.h"
#include "engine/Log.h"

namespace mf {

std::shared_ptr<CharacterData> CharacterData::CreateInstance(CharacterSide side,
                                                             int starArg) const {
    std::optional<HeroProgress> hero;
    if (side == CharacterSide::Player) hero = CharacterDataContext::Current().PlayerHero(id);
    return MakeCopy(side, starArg, hero);
}

std::shared_ptr<CharacterData> CharacterData::CreateHeroInstance(int starArg, int heroLevel) const {
    return MakeCopy(CharacterSide::Player, starArg, HeroProgress{heroLevel, starArg});
}

// The copy: every field, its own hit-point and move-speed holders without listeners, and a deep
// copy of the animations (the effects stay shared with the definition). Then the variants and
// effects of the star, and the stat rules, first match wins: the challenge boss, a boss, the map
// bonus of a player unit, the base stats. A player unit also gains its hero level.
std::shared_ptr<CharacterData> CharacterData::MakeCopy(
    CharacterSide side, int starArg, const std::optional<HeroProgress>& hero) const {
    auto c = std::make_shared<CharacterData>(*this);
    c->animInfos.clear();
    c->animInfos.reserve(animInfos.size());
    for (const auto& info : animInfos) c->animInfos.push_back(info.Clone());
    c->star = starArg;

    // star is still the definition's own here, as only c->star was changed. A 1-star definition
    // copied at star 3 gives upStar 2, and that difference decides which variants and effects
    // stay.
    const int upStar = starArg - star;
    for (auto& info : c->animInfos) {
        std::erase_if(info.animDatas,
                      [upStar](const AnimData& a) { return !a.EnabledFor(upStar); });
        for (auto& a : info.animDatas) {
            std::erase_if(a.effects, [upStar](const std::shared_ptr<AnimEffect>& e) {
                return !e || !e->EnabledFor(upStar);
            });
            a.id = info.id;
        }
    }

    const CharacterDataContext& ctx = CharacterDataContext::Current();
    int hpValue = baseHP;
    int dmgValue = baseAtk;
    bool special = false;
    if (ctx.IsPlayChallengeMode() && side == CharacterSide::Enemy &&
        id == GetMaxIDChallengeLevel()) {
        // Challenge 3 borrows the strongest unit of normal level 2 * 3 + 7 = 13. If that unit has
        // baseHP 400 and mergeOrder 3, the boss gets 400 + 50 * 3 = 550 hit points. Without a
        // definition for it, special stays false and the rules below still get their turn.
        const CharacterData* boss =
            CharacterDataManager::Instance().Get(GetBossID(2 * ctx.PlayingLevelChallenge() + 7));
        if (boss) {
            hpValue = boss->baseHP + 50 * boss->mergeOrder;
            dmgValue = boss->baseAtk;
            special = true;
        }
    }
    // No side is checked, so a boss id on the player's side also takes the level's boss stats and
    // gets no map or hero bonus.
    if (!special && ItemType::IsBoss(id)) {
        hpValue = GetBossHp(ctx.PlayingLevel());
        dmgValue = GetBossDmg(ctx.PlayingLevel());
        special = true;
    }
    if (!special && side == CharacterSide::Player) {
        if (ctx.AnyMapUnlocked()) {
            ItemID map = ctx.UsingMap();
            hpValue = baseHP + GetIncHp(map);
            dmgValue = baseAtk + GetIncDmg(map);
        }
        // Map and hero points are both worked out from the definition's base stats and then added,
        // so neither bonus multiplies the other.
        if (hero) {
            hpValue += HeroHpBonus(hero->star, hero->level);
            dmgValue += HeroDmgBonus(hero->star, hero->level);
        }
    }
    c->hp.SetValue(hpValue);
    c->maxHp = hpValue;
    c->SetAllDamage(dmgValue);
    return c;
}

void CharacterData::SetAllDamage(int dmg) {
    for (auto& info : animInfos)
        for (auto& a : info.animDatas) a.dmg = dmg;
}

AnimInfo* CharacterData::GetAnimInfo(AnimID animID) {
    for (auto& info : animInfos)
        if (info.id == animID) return &info;
    Log::Error("Miss anim {} ({})", ToString(animID), ToString(id));
    return nullptr;
}

const AnimInfo* CharacterData::GetAnimInfo(AnimID animID) const {
    return const_cast<CharacterData*>(this)->GetAnimInfo(animID);
}

const AnimInfo* CharacterData::FindAnimInfo(AnimID animID) const {
    for (const auto& info : animInfos)
        if (info.id == animID) return &info;
    return nullptr;
}

const BoneData* CharacterData::GetBoneData(BoneID boneID) const {
    return spineData.GetBoneData(boneID);
}

int CharacterData::GetTotalDmgLevel() const {
    const AnimInfo* attack = FindAnimInfo(AnimID::Attack);
    if (!attack || attack->animDatas.empty()) return 0;
    return attack->animDatas.front().dmg;
}

namespace {
int Bonus(float fraction, int base) {
    // The negated comparison also sends NaN to 0. A fraction of 0.25 on a base of 30 is cut from
    // 7.5 to 7, while 0.05 on 10 is cut to 0 and raised to 1.
    if (!(fraction > 0)) return 0;
    return std::max(1, static_cast<int>(fraction * static_cast<float>(base)));
}
}  // namespace

int CharacterData::GetIncHp(ItemID mapID) const {
    return Bonus(CharacterDataContext::Current().MapHpInc(mapID), baseHP);
}

int CharacterData::GetIncDmg(ItemID mapID) const {
    return Bonus(CharacterDataContext::Current().MapDmgInc(mapID), baseAtk);
}

namespace {
ItemID StrongestOf(const std::vector<ItemID>* units) {
    if (!units) return ItemID::Danh_Gan_3;
    const CharacterDataManager& mgr = CharacterDataManager::Instance();
    ItemID best = ItemID::None;
    int bestAtk = INT_MIN;
    for (ItemID u : *units) {
        const CharacterData* d = mgr.Get(u);
        // Strictly greater keeps the earliest unit on a tie. Ids without a definition are skipped,
        // so an empty list or one of unknown ids leaves None and ends at the fallback.
        if (d && d->baseAtk > bestAtk) {
            best = u;
            bestAtk = d->baseAtk;
        }
    }
    return best == ItemID::None ? ItemID::Danh_Gan_3 : best;
}

const CharacterData* BossStatSource(int level) {
    const std::vector<ItemID>* army = CharacterDataContext::Current().PlayerQuanIDs(level);
    // An army of 5 selects mergeOrder 3, and a level with no authored army selects mergeOrder 2.
    // An authored but empty army counts as 0, not 4.
    const int n = army ? static_cast<int>(army->size()) : 4;
    for (const auto& d : CharacterDataManager::Instance().rangesMergerOrder)
        if (d.mergeOrder + 2 == n) return &d;
    return nullptr;
}
}  // namespace

ItemID CharacterData::GetBossID(int level) const {
    return StrongestOf(CharacterDataContext::Current().LevelUnits(level));
}

ItemID CharacterData::GetMaxIDChallengeLevel() const {
    const CharacterDataContext& ctx = CharacterDataContext::Current();
    return StrongestOf(ctx.ChallengeLevelUnits(ctx.PlayingLevelChallenge()));
}

int CharacterData::GetBossHp(int level) const {
    const CharacterData* d = BossStatSource(level);
    return d ? d->baseHP : 1;
}

int CharacterData::GetBossDmg(int level) const {
    const CharacterData* d = BossStatSource(level);
    return d ? d->baseAtk : 1;
}

namespace {
int HeroFormula(double base, double rate, int starDelta, int level) {
    // Base 100, rate 10, starDelta 1 and level 3 give 50 + (5 + 30) * 3 + 100 = 255. The rate is
    // multiplied by the level twice, so growth is quadratic.
    return static_cast<int>(base * 0.5 * starDelta + (base * 0.05 + rate * level) * level + base);
}
int EnemyFormula(double base, double rate, int perLevel, int level) {
    // Integer division turns levels into steps: level 10 with perLevel 3 gives a = 3, and base 100
    // with rate 10 then gives 50 + (5 + 30) * 3 + 100 = 255. The first term grows once per 5
    // steps. A perLevel of 0 or less pins a at 1 and avoids dividing by zero.
    const int a = perLevel <= 0 ? 1 : std::max(1, level / perLevel);
    return static_cast<int>(base * 0.5 * (a / 5 + 1) + (base * 0.05 + a * rate) * a + base);
}
}  // namespace

int CharacterData::HeroHp(int heroStar, int level) const {
    return HeroFormula(baseHP, rateUpgradeHP, heroStar - star, level);
}
int CharacterData::HeroDmg(int heroStar, int level) const {
    return HeroFormula(baseAtk, rateUpgradeAtk, heroStar - star, level);
}
int CharacterData::EnemyHp(int level) const {
    return EnemyFormula(baseHP, rateUpgradeHP, enemyLvUpPerLevel, level);
}
int CharacterData::EnemyDmg(int level) const {
    return EnemyFormula(baseAtk, rateUpgradeAtk, enemyLvUpPerLevel, level);
}
int CharacterData::HeroHpBonus(int heroStar, int level) const {
    // The formula does not return the plain base at level 1, so that value is subtracted instead
    // of baseHP. With base 100 and rate 10, level 3 gives 205, level 1 gives 115, and the bonus is
    // 90.
    return HeroHp(heroStar, level) - HeroHp(star, 1);
}
int CharacterData::HeroDmgBonus(int heroStar, int level) const {
    return HeroDmg(heroStar, level) - HeroDmg(star, 1);
}

const UpgradeData* CharacterData::GetUpgradeData(int level) const {
    for (const auto& u : upgradeDatas)
        if (u.level == level) return &u;
    return nullptr;
}

const UpgradeRequireData* CharacterData::GetUpgradeRequireData(int level, UpgradeType type) const {
    const UpgradeData* u = GetUpgradeData(level);
    return u ? u->GetUpLevelRequireData(type) : nullptr;
}

std::optional<UpgradeRequire> CharacterData::GetUpgradeRequire(int level, UpgradeType type) const {
    // Level 10 is the last one a hero can ask for; the cap applies to all upgrade types.
    if (level > 10 && ItemType::IsHero(id)) return std::nullopt;
    UpgradeRequire r(id, level);
    switch (type) {
        case UpgradeType::Unlock:
            r.videoUnlock = videoUnlock;
            r[ItemID::PlayingLevel] = level_unlock_require;
            r[ItemID::Gold] = baseGoldLevelUp + level * addGoldLevelup;
            break;
        case UpgradeType::Level:
            r[ItemID::Gold] = baseGoldLevelUp + level * addGoldLevelup;
            break;
        default:
            break;
    }
    // Table rows add to the gold set above. With baseGoldLevelUp 1000 and addGoldLevelup 200,
    // level 3 costs 1600, and a table row of 500 gold makes it 2100. Evolve has no gold formula
    // and relies on the table.
    if (const UpgradeRequireData* data = GetUpgradeRequireData(level, type))
        for (const ItemValue& v : data->requires_) r[v.item] += v.value;
    return r;
}

void CharacterData::Validate() {
    SkeletonDataPtr battle = spineData.SkeletonDataAsset();
    SkeletonDataPtr ui = uiSpineData.SkeletonDataAsset();
    Validate(battle.get(), ui.get());
}

void CharacterData::Validate(const SkeletonData* battle, const SkeletonData* ui) {
    if (characterName.empty()) characterName = std::string(ItemIDName(id));
    spineData.Validate(*this, battle);
    uiSpineData.Validate(*this, ui);
    for (auto& info : animInfos) info.Validate(*this);
    // Any table the definition already held is discarded here, so soLanEvovle must be set before
    // validating.
    upgradeDatas = UpgradeData::Generate(soLanEvovle);
}

void CharacterData::AdoptRecords() {
    for (SpineData* sd : {&spineData, &uiSpineData}) {
        sd->root = this;
        for (auto& b : sd->boneDatas) b.root = this;
    }
    for (auto& info : animInfos) {
        info.root = this;
        for (auto& a : info.animDatas) {
            a.root = this;
            // Effects are held by shared pointer, so the new root is seen by all holders of the
            // same effect, including copies made earlier.
            for (const auto& e : a.effects)
                if (e) e->root = this;
        }
    }
}

}  // namespace mf
