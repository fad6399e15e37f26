// The content checks of the definitions registry (--check-content).
#include <set>
#include <tuple>

#include "characters/CharacterDataManager.h"
#include "core/ItemType.h"
#include "engine/AssetLoader.h"
#include "engine/skeleton/SkeletonJson.h"

namespace mf {

namespace {

// Every cell of the board is within this distance of every other (5 x 6 cells of 1.75 and the
// battle bounds): a ranged attack must reach it, or two sides that cannot meet fight for ever.
constexpr float kBoardReach = 12.0f;

bool IsMeleeKind(ItemID id) {
    return ItemType::IsMeele(id) || ItemType::IsLexariMelee(id) || ItemType::IsMonsterMelee(id);
}
// Bosses count as ranged, so they must reach across the board and need no Run animation.
bool IsRangedKind(ItemID id) {
    return ItemType::IsRange(id) || ItemType::IsLexariRange(id) || ItemType::IsMontserRange(id) ||
           ItemType::IsBoss(id);
}

// Unlike the loader's table, this one points straight at the lists of one registry, so it is built
// anew for each check.
struct Named {
    const char* name;
    const std::vector<CharacterData>* list;
    const std::vector<ItemID>* members;
};

// Appends every fault it finds instead of stopping at the first. The argument at is the
// definition's JSON path, such as "/bossesData/0", and each message extends it to the field
// concerned.
void CheckDefinition(const CharacterData& d, const std::string& at, std::vector<std::string>& out) {
    // Reports either a missing animation or too few variants, never both for one id.
    auto need = [&](AnimID id, std::size_t variants) {
        const AnimInfo* info = d.FindAnimInfo(id);
        if (!info)
            out.push_back(at + "/animInfos: missing the " + std::string(ToString(id)) +
                          " animation");
        else if (info->animDatas.size() < variants)
            out.push_back(at + "/animInfos: " + std::string(ToString(id)) + " needs at least " +
                          std::to_string(variants) + " variants");
    };
    need(AnimID::Idle, 2);
    need(AnimID::Attack, 1);
    need(AnimID::Die, 1);
    need(AnimID::Victory, 1);
    need(AnimID::Hit, 1);
    if (IsMeleeKind(d.id)) need(AnimID::Run, 1);
    std::set<AnimID> seen;
    for (std::size_t i = 0; i < d.animInfos.size(); ++i) {
        const AnimInfo& info = d.animInfos[i];
        // insert gives false in second when the id was already seen. A repeated Attack entry is
        // reported and still has its variants checked below.
        if (!seen.insert(info.id).second)
            out.push_back(at + "/animInfos/" + std::to_string(i) + ": " +
                          std::string(ToString(info.id)) + " is defined twice");
        if (info.id != AnimID::Attack) continue;
        for (std::size_t k = 0; k < info.animDatas.size(); ++k) {
            const AnimData& a = info.animDatas[k];
            std::string p =
                at + "/animInfos/" + std::to_string(i) + "/animDatas/" + std::to_string(k);
            // A range of 10 is reported and exactly 12 passes. The message casts the limit to int,
            // so a fractional limit would be shown rounded down.
            if (IsRangedKind(d.id) && a.attackRange < kBoardReach)
                out.push_back(
                    p + "/attackRange: a ranged attack must reach across the board (at least " +
                    std::to_string(int(kBoardReach)) + ")");
            if (IsMeleeKind(d.id) && a.attackRange > 3)
                out.push_back(p + "/attackRange: a melee attack reaches at most 3");
            // Written as a negated comparison so that NaN is reported along with zero and negative
            // values.
            if (!(a.animEventNormal > 0))
                out.push_back(p + "/animEventNormal: an attack needs its strike moment");
        }
    }
    if (d.spineData.skins.empty()) out.push_back(at + "/spineData: the skeleton has no skins");
    if (d.spineData.skeletonDataAsset.empty())
        out.push_back(at + "/spineData/skeletonDataAsset: missing");
}

// Tier m must be worth more than two units of tier m - 1 in both hit points and attack.
void CheckChain(const std::vector<CharacterData>& list, const std::string& name,
                std::vector<std::string>& out) {
    // Starts at 1 because each entry is compared with the one before it; a list of zero or one
    // entries passes.
    for (std::size_t i = 1; i < list.size(); ++i) {
        const auto& lo = list[i - 1];
        const auto& hi = list[i];
        // Equality fails too: after a tier with 100 hit points, 200 is reported and 201 passes.
        // Falling short in either value is enough.
        if (hi.baseHP <= 2 * lo.baseHP || hi.baseAtk <= 2 * lo.baseAtk)
            out.push_back("/" + name + "/" + std::to_string(i) + ": " + ToString(hi.id) +
                          " must have more than twice the hit points and attack of " +
                          ToString(lo.id));
    }
}

}  // namespace

// Checks each list on its own first, then the rules that compare entries or lists. Paths start at
// the list name, and the file name is added to all lines at the end.
std::vector<std::string> CharacterDataManager::Check(const std::string& file) const {
    std::vector<std::string> out;
    const Named lists[] = {
        {"meelesMergerOrder", &meelesMergerOrder, &ItemType::meeles},
        {"rangesMergerOrder", &rangesMergerOrder, &ItemType::ranges},
        {"bossesData", &bossesData, &ItemType::listBosses},
        {"lexariMelee", &lexariMelee, &ItemType::lexariMelee},
        {"lexariRange", &lexariRange, &ItemType::lexariRange},
        {"monsterMelee", &monsterMelee, &ItemType::monsterMelee},
        {"monsterRange", &monsterRange, &ItemType::monsterRange},
    };
    for (const auto& l : lists) {
        // Fresh for each list, so "defined twice" means twice within the same list.
        std::set<ItemID> ids;
        for (std::size_t i = 0; i < l.list->size(); ++i) {
            const CharacterData& d = (*l.list)[i];
            std::string at = "/" + std::string(l.name) + "/" + std::to_string(i);
            bool member = false;
            for (ItemID m : *l.members) member = member || m == d.id;
            if (!member)
                out.push_back(at + "/id: " + ToString(d.id) + " does not belong in " + l.name);
            if (!ids.insert(d.id).second)
                out.push_back(at + "/id: " + ToString(d.id) + " is defined twice");
            CheckDefinition(d, at, out);
        }
        // The reverse of the membership test above: every id of the category must have a
        // definition, so an empty list gives one line per member.
        for (ItemID m : *l.members)
            if (!ids.count(m))
                out.push_back(std::string("/") + l.name + ": no definition of " + ToString(m));
    }
    // The tiers follow the numbers: Danh_Gan_1 is merge order 0 ... Danh_Gan_10 is 9.
    for (const auto& [name, list, members] :
         {std::tuple{"meelesMergerOrder", &meelesMergerOrder, &ItemType::meeles},
          std::tuple{"rangesMergerOrder", &rangesMergerOrder, &ItemType::ranges}})
        for (std::size_t i = 0; i < list->size() && i < members->size(); ++i)
            if ((*list)[i].id != (*members)[i])
                out.push_back(std::string("/") + name + "/" + std::to_string(i) +
                              "/id: merge order " + std::to_string(i) + " must be " +
                              ToString((*members)[i]));
    // These four lists are read as rising tiers, so the result depends on their order. An entry
    // out of place can therefore also show up here as a strength problem.
    CheckChain(meelesMergerOrder, "meelesMergerOrder", out);
    CheckChain(rangesMergerOrder, "rangesMergerOrder", out);
    CheckChain(monsterMelee, "monsterMelee", out);
    CheckChain(monsterRange, "monsterRange", out);
    // Roles: a melee unit is sturdier than the ranged unit of its tier.
    for (std::size_t i = 0; i < meelesMergerOrder.size() && i < rangesMergerOrder.size(); ++i)
        if (meelesMergerOrder[i].baseHP <= rangesMergerOrder[i].baseHP)
            out.push_back(
                "/meelesMergerOrder/" + std::to_string(i) +
                "/baseHP: a melee unit must be sturdier than the ranged unit of its tier");
    // Added last and in one place, so the checks above must not put the file name in themselves.
    for (auto& line : out) line = file + ": " + line;
    return out;
}

std::vector<std::string> CharacterDataManager::CheckContent() {
    std::string file = std::string(kContentKey) + ".json";
    try {
        // Builds a registry of its own instead of using Instance(), so checking neither loads nor
        // replaces the shared one.
        JsonReader r = AssetLoader::Load(kContentKey);
        file = r.file();
        std::vector<std::string> problems;
        // Problems found while reading come first, followed by those of Check, all in the same
        // "file: path: reason" form.
        auto m = FromJson(r, &problems);
        auto more = m->Check(file);
        problems.insert(problems.end(), more.begin(), more.end());
        return problems;
    } catch (const std::exception& e) {
        // An error thrown while loading leaves no registry to check, so its message is the only
        // line returned.
        return {e.what()};
    }
}

// Splits the text lines of CheckContent back into file, path and reason, then adds the skeleton
// files' own errors.
std::vector<AssetError> CharacterDataManager::Validate() {
    std::vector<AssetError> out;
    std::string file;
    try {
        file = AssetLoader::PathOf(kContentKey).string();
    } catch (const AssetError& e) {
        return {e};
    }
    for (const std::string& line : CheckContent()) {
        // rfind from position 0 tests for a prefix; the extra 2 skips the colon and space after
        // the file name.
        std::string rest = line.rfind(file + ": ", 0) == 0 ? line.substr(file.size() + 2) : line;
        // The first ": " ends the path: "/bossesData/0/id: X is defined twice" gives the path
        // "/bossesData/0/id" and the reason "X is defined twice". Later colons stay in the reason.
        std::size_t colon = rest.find(": ");
        // A line that does not begin with a path keeps its whole text as the reason, with an empty
        // path.
        if (!rest.empty() && rest[0] == '/' && colon != std::string::npos)
            out.emplace_back(file, rest.substr(0, colon), rest.substr(colon + 2));
        else
            out.emplace_back(file, "", rest);
    }
    // The parsed skeleton is discarded, as only a thrown error matters. Catching inside the loop
    // lets the remaining files be checked after a broken one.
    for (const std::string& key : AssetLoader::List("Skeletons")) {
        try {
            JsonReader r = AssetLoader::Load(key);
            SkeletonJson::Parse(r.json(), r.file());
        } catch (const AssetError& e) {
            out.push_back(e);
        }
    }
    return out;
}

}  // namespace mf
