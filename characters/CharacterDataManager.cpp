/*
 * Builds the registry of character definitions from JSON and answers lookups on it. FromJson walks
 * the table of lists, reads each element, resolves it against its skeletons and, once the lists
 * have stopped growing, fixes owner pointers and merge orders. Instance() loads on demand into one
 * static slot, which SetInstance can replace. Get and All hand out pointers into the lists, so
 * these last only while the registry lives and its lists stay unchanged.
 */
#include "characters/CharacterDataManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "characters/CharacterDataCatalog.h"
#include "characters/CharacterDataJson.h"
#include "core/ItemType.h"
#include "engine/AssetLoader.h"
#include "engine/Log.h"
#include "engine/skeleton/SkeletonCache.h"

namespace mf {

namespace {

// The static sits inside the function so it is built on first use, whatever the initialisation
// order of other globals.
std::unique_ptr<CharacterDataManager>& RegistrySlot() {
    static std::unique_ptr<CharacterDataManager> instance;
    return instance;
}

// The list is a pointer to member, so one static table serves any registry: it is applied to an
// object with ".*" or "->*".
struct ListDesc {
    const char* name;
    std::vector<CharacterData> CharacterDataManager::*list;
    const std::vector<ItemID>* members;
};

// The table's order is the order in which lists are read, and so the order of the problems and of
// All().
const std::vector<ListDesc>& Lists() {
    static const std::vector<ListDesc> lists = {
        {"meelesMergerOrder", &CharacterDataManager::meelesMergerOrder, &ItemType::meeles},
        {"rangesMergerOrder", &CharacterDataManager::rangesMergerOrder, &ItemType::ranges},
        {"bossesData", &CharacterDataManager::bossesData, &ItemType::listBosses},
        {"lexariMelee", &CharacterDataManager::lexariMelee, &ItemType::lexariMelee},
        {"lexariRange", &CharacterDataManager::lexariRange, &ItemType::lexariRange},
        {"monsterMelee", &CharacterDataManager::monsterMelee, &ItemType::monsterMelee},
        {"monsterRange", &CharacterDataManager::monsterRange, &ItemType::monsterRange},
    };
    return lists;
}

constexpr const char* kStrikeEvent = "hit";
// With the clip's event at 0.4333, a strike moment of 0.433 passes (0.0003 apart) and 0.43 is
// reported (0.0033 apart).
constexpr float kStrikeSlack = 0.001f;  // one millisecond

std::string Seconds(float t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g s", double(t));
    return buf;
}

// Resolves a definition's skeletons: the clip lengths of its variants, the skins and bone
// names. Problems are appended as "<path>: reason".
void Resolve(CharacterData& d, const std::string& path, std::vector<std::string>& problems) {
    SkeletonDataPtr battle, ui;
    // A failed load is recorded instead of thrown, so one run reports the problems of every
    // definition.
    try {
        battle = SkeletonCache::Load(d.spineData.skeletonDataAsset);
    } catch (const std::exception& e) {
        problems.push_back(path + "/spineData/skeletonDataAsset: " + e.what());
    }
    // The UI skeleton is optional: with no name, ui stays null and nothing is reported.
    if (!d.uiSpineData.skeletonDataAsset.empty()) {
        try {
            ui = SkeletonCache::Load(d.uiSpineData.skeletonDataAsset);
        } catch (const std::exception& e) {
            problems.push_back(path + "/uiSpineData/skeletonDataAsset: " + e.what());
        }
    }
    // Runs even when a skeleton failed to load, which then arrives as null. FromJson relies on
    // this call happening here, between its copy of the upgrade table and its comparison.
    d.Validate(battle.get(), ui.get());
    if (!battle) return;
    for (std::size_t i = 0; i < d.animInfos.size(); ++i)
        for (std::size_t k = 0; k < d.animInfos[i].animDatas.size(); ++k) {
            AnimData& a = d.animInfos[i].animDatas[k];
            const SkeletonClip* clip = battle->FindClip(a.anim);
            std::string p =
                path + "/animInfos/" + std::to_string(i) + "/animDatas/" + std::to_string(k);
            // Without the clip there is nothing to measure against: the lengths stay as read and
            // the variant's remaining checks are skipped.
            if (!clip) {
                problems.push_back(p + "/anim: skeleton \"" + battle->name + "\" has no clip \"" +
                                   a.anim + "\"");
                continue;
            }
            // The clip decides both lengths, overwriting whatever the definition held.
            a.animLength = clip->duration;
            a.duration = clip->duration;
            // Despite its name, animEventNormal is compared in seconds, not as a fraction of the
            // clip. Zero or less passes both strike checks here.
            if (a.animEventNormal > clip->duration)
                problems.push_back(p + "/animEventNormal: after the end of the clip");
            // A strike lands on the clip's "hit" event: the two moments must agree.
            if (a.animEventNormal > 0 &&
                std::none_of(clip->events.begin(), clip->events.end(), [&](const auto& ev) {
                    return ev.name == kStrikeEvent &&
                           std::abs(ev.time - a.animEventNormal) <= kStrikeSlack;
                }))
                problems.push_back(p + "/animEventNormal: clip \"" + a.anim + "\" has no \"" +
                                   kStrikeEvent + "\" event at " + Seconds(a.animEventNormal));
            // An empty bone name is allowed and skipped; a negative index from FindBone means the
            // skeleton has no such bone.
            for (std::size_t e = 0; e < a.effects.size(); ++e)
                if (!a.effects[e]->bone.empty() && battle->FindBone(a.effects[e]->bone) < 0)
                    problems.push_back(p + "/effects/" + std::to_string(e) + "/bone: no bone \"" +
                                       a.effects[e]->bone + "\"");
        }
    for (std::size_t b = 0; b < d.spineData.boneDatas.size(); ++b)
        if (battle->FindBone(d.spineData.boneDatas[b].name) < 0)
            problems.push_back(path + "/spineData/boneDatas/" + std::to_string(b) +
                               "/name: no bone \"" + d.spineData.boneDatas[b].name + "\"");
}

}  // namespace

CharacterDataManager& CharacterDataManager::Instance() {
    auto& slot = RegistrySlot();
    if (!slot) {
        // After a failed load the empty registry fills the slot, so later calls return it without
        // trying the file or logging again.
        try {
            slot = Load();
        } catch (const std::exception& e) {
            Log::Error("{}", e.what());
            slot = std::make_unique<CharacterDataManager>();
        }
    }
    return *slot;
}

// The previous registry is destroyed here, so references from Instance() and pointers from Get()
// must not be kept across this call.
void CharacterDataManager::SetInstance(std::unique_ptr<CharacterDataManager> instance) {
    RegistrySlot() = std::move(instance);
}

std::unique_ptr<CharacterDataManager> CharacterDataManager::FromJson(
    const JsonReader& r, std::vector<std::string>* out) {
    std::vector<std::string> known;
    // Only the list names are accepted as top-level keys, so a misspelt list is caught rather than
    // silently ignored.
    for (const auto& l : Lists()) known.push_back(l.name);
    r.RejectUnknownKeys(known);
    auto m = std::make_unique<CharacterDataManager>();
    std::vector<std::string> problems;
    for (const auto& l : Lists()) {
        auto& list = (*m).*(l.list);
        auto node = r.Optional(l.name);  // a missing list is reported by the checks
        if (!node) continue;
        for (const JsonReader& e : node->Elements()) {
            list.push_back(CharacterDataJson::Read(e));
            // This reference is good only for the current pass, since the next push_back may move
            // the whole list.
            CharacterData& d = list.back();
            // Copied before Resolve, which may rewrite the table in place; comparing afterwards
            // shows whether the stored table matches the generated one.
            std::vector<UpgradeData> stored = d.upgradeDatas;
            Resolve(d, e.path(), problems);
            if (!(stored == d.upgradeDatas))
                problems.push_back(
                    e.path() + "/upgradeDatas: differs from the table generated from soLanEvovle " +
                    std::to_string(d.soLanEvovle));
        }
    }
    // The lists grew while they were read: point every record at its definition's final place.
    for (const auto& l : Lists())
        for (auto& d : (*m).*(l.list)) d.AdoptRecords();
    // The position in the file is the merge order, replacing any value read. The other five lists
    // keep theirs.
    for (std::size_t i = 0; i < m->meelesMergerOrder.size(); ++i)
        m->meelesMergerOrder[i].mergeOrder = int(i);
    for (std::size_t i = 0; i < m->rangesMergerOrder.size(); ++i)
        m->rangesMergerOrder[i].mergeOrder = int(i);
    // Problems do not stop the load: the registry is returned with the affected definitions still
    // in it.
    for (const auto& p : problems) {
        if (out)
            out->push_back(r.file() + ": " + p);
        else
            Log::Error("{}: {}", r.file(), p);
    }
    return m;
}

std::unique_ptr<CharacterDataManager> CharacterDataManager::Load() {
    return FromJson(AssetLoader::Load(kContentKey));
}

// The categories are tried in order and the first match wins, so an id is looked up in one list
// only.
const std::vector<CharacterData>* CharacterDataManager::ListFor(ItemID id) const {
    if (ItemType::IsMeele(id)) return &meelesMergerOrder;
    if (ItemType::IsRange(id)) return &rangesMergerOrder;
    if (ItemType::IsBoss(id)) return &bossesData;
    if (ItemType::IsLexariMelee(id)) return &lexariMelee;
    if (ItemType::IsLexariRange(id)) return &lexariRange;
    if (ItemType::IsMonsterMelee(id)) return &monsterMelee;
    if (ItemType::IsMontserRange(id)) return &monsterRange;
    return nullptr;
}

const CharacterData* CharacterDataManager::Get(ItemID id) const {
    const auto* list = ListFor(id);
    if (!list) return nullptr;
    // If an id is defined twice, the earlier entry is returned.
    for (const auto& d : *list)
        if (d.id == id) return &d;
    return nullptr;
}

std::shared_ptr<CharacterData> CharacterDataManager::GetHeroClone(ItemID id, int star,
                                                                  int heroLevel,
                                                                  int /*heroMaxLevel*/) const {
    for (const auto& d : meelesMergerOrder)
        if (d.id == id) return d.CreateHeroInstance(star, heroLevel);
    return nullptr;
}

std::vector<const CharacterData*> CharacterDataManager::All() const {
    std::vector<const CharacterData*> out;
    for (const auto& l : Lists())
        for (const auto& d : this->*(l.list)) out.push_back(&d);
    return out;
}

void CharacterDataManager::InstallPlayerCatalog() const {
    PlayerCatalog::Install(std::make_shared<CharacterDataCatalog>(*this));
}

}  // namespace mf
