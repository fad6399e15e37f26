/*
 * Turns a hero's stored record into plain values for a screen to draw. Of takes the record from
 * the user, then asks the definitions for stat copies at the current and the next level, and
 * derives the gains and the skill box from those copies. PlusText, SkillOf and DrawStars keep no
 * state, so they also work without a view.
 */
#include "ui/HeroView.h"

#include <algorithm>
#include <cmath>

#include "characters/CharacterData.h"
#include "characters/CharacterDataManager.h"
#include "core/NumberUtils.h"
#include "player/User.h"
#include "player/UserHero.h"

namespace mf {

HeroView HeroView::Of(User& user, ItemID id) {
    HeroView v;
    v.id = id;
    const UserHero* h = user.userData ? user.GetHero(id) : nullptr;
    // Each early return leaves record null and valid() false: record is set only once the stat
    // copy exists.
    if (!h) return v;
    const CharacterDataManager& defs = CharacterDataManager::Instance();
    v.heroData = defs.GetHeroClone(id, h->Star(), h->level, h->curMaxLevel);
    if (!v.heroData) return v;
    v.record = h;
    v.level = h->level;
    v.cap = h->curMaxLevel;
    v.star = h->Star();
    v.skinIdx = std::max(0, h->SkinIdx());
    v.type = h->UpgradeType();
    v.name = v.heroData->characterName.empty() ? ToString(id) : v.heroData->characterName;
    v.dmg = v.heroData->GetTotalDmgLevel();
    v.hp = v.heroData->hp.Value();
    if (h->curMaxLevel >= h->level + 1) {
        v.next = defs.GetHeroClone(id, h->Star(), h->level + 1, h->curMaxLevel);
        if (v.next) {
            // Floored at 0, so a stat that does not grow gives an empty PlusText.
            v.dmgPlus = std::max(0, v.next->GetTotalDmgLevel() - v.dmg);
            v.hpPlus = std::max(0, v.next->hp.Value() - v.hp);
        }
    }
    if (const CharacterData* def = defs.Get(id))
        if (auto r = def->GetUpgradeRequire(h->level + 1, UpgradeType::Level))
            v.levelUpPrice = (*r)[ItemID::Gold];
    SkillOf(*v.heroData, v.skillName, v.skillIcon);
    return v;
}

std::string HeroView::PlusText(int gain) {
    return gain > 0 ? "+" + NumberUtils::ToKMB(gain) : std::string();
}

void HeroView::SkillOf(const CharacterData& data, std::string& name, std::string& icon) {
    name.clear();
    icon.clear();
    const AnimInfo* info = data.FindAnimInfo(AnimID::Skill);
    // A Skill entry without variants counts as missing too; if Idle has none either, both strings
    // stay empty.
    if (!info || info->animDatas.empty()) info = data.FindAnimInfo(AnimID::Idle);
    if (!info || info->animDatas.empty()) return;
    const AnimData& a = info->animDatas.front();
    name = a.name.empty() ? a.anim : a.name;
    if (!a.icon.empty()) icon = a.icon.front();
}

void HeroView::DrawStars(DrawList& l, const UiRect& r, int count, Color c) {
    if (count <= 0) return;
    // Square cells, limited by the height or by each star's share of the width: 5 stars in 100 x
    // 30 get cells of 20 and an outer radius of 9.2.
    const float size = std::min(r.h, r.w / float(count));
    const float rad = size * 0.46f;
    float x = r.x + (r.w - size * float(count)) / 2 + size / 2;
    const float y = r.y + r.h / 2;
    for (int k = 0; k < count; ++k, x += size) {
        Vec2f p[10];
        for (int i = 0; i < 10; ++i) {
            // Starts straight up and steps 36 degrees, so even points are tips and odd ones
            // notches.
            const float a = -1.5707964f + float(i) * 0.62831855f;
            const float rr = (i % 2 == 0) ? rad : rad * 0.45f;
            p[i] = {x + std::cos(a) * rr, y + std::sin(a) * rr};
        }
        // A star is not convex: a fan of triangles from the centre.
        for (int i = 0; i < 10; ++i) {
            Vec2f tri[3] = {{x, y}, p[i], p[(i + 1) % 10]};
            l.Polygon(tri, c);
        }
    }
}

}  // namespace mf
