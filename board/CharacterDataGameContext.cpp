/*
 * Answers the stat rules' questions from live game state, keeping no copy of its own. Player
 * questions go through Store, map questions through the shop or the catalog, and level questions
 * through GridCreator. When a source is not ready or has no record, the answer is a neutral one:
 * false, 0, None, null or an empty optional.
 */
#include "board/CharacterDataGameContext.h"

#include "board/GridCreator.h"
#include "player/PlayerCatalog.h"
#include "player/ShopManager.h"
#include "player/User.h"

namespace mf {

namespace {
// Null until the user has its data, so the methods that read the player can answer before a save
// is loaded.
User* Store() {
    User& u = User::Instance();
    return u.userData ? &u : nullptr;
}
}  // namespace

bool CharacterDataGameContext::IsPlayChallengeMode() const {
    User* u = Store();
    return u && u->IsPlayChallengeMode();
}

int CharacterDataGameContext::PlayingLevel() const {
    User* u = Store();
    return u ? u->Item(ItemID::PlayingLevel) : 0;
}

int CharacterDataGameContext::PlayingLevelChallenge() const {
    User* u = Store();
    return u ? u->Item(ItemID::playingLevelChallenge) : 0;
}

bool CharacterDataGameContext::AnyMapUnlocked() const {
    // The readiness test has to come first; the shop is asked about its maps only after it.
    return shop_.ready() && shop_.AnyMapUnlocked();
}

ItemID CharacterDataGameContext::UsingMap() const {
    return shop_.ready() ? shop_.UsingMap() : ItemID::None;
}

float CharacterDataGameContext::MapHpInc(ItemID map) const {
    const MapInfo* m = PlayerCatalog::Current().FindMap(map);
    // No record for the map means no bonus, so ItemID::None from UsingMap can be passed in as it
    // is.
    return m ? m->hpInc : 0.0f;
}

float CharacterDataGameContext::MapDmgInc(ItemID map) const {
    const MapInfo* m = PlayerCatalog::Current().FindMap(map);
    return m ? m->dmgInc : 0.0f;
}

const std::vector<ItemID>* CharacterDataGameContext::LevelUnits(int level) const {
    const LevelData* d = GridCreator::Instance().LevelDataFor(level);
    // Points into the level's own record instead of copying it, so the caller must not keep it
    // beyond that record's life.
    return d ? &d->doiHinh.quanIDs : nullptr;
}

const std::vector<ItemID>* CharacterDataGameContext::ChallengeLevelUnits(int level) const {
    const LevelChallengeData* d = GridCreator::Instance().GetLevelChallengeData(level);
    return d ? &d->levelChallengeDoiHinh.quanIDs : nullptr;
}

const std::vector<ItemID>* CharacterDataGameContext::PlayerQuanIDs(int level) const {
    // A level past the authored ones plays the record LevelDataFor picks.
    const GridCreator& g = GridCreator::Instance();
    const LevelData* d = g.LevelDataFor(level);
    // Looks up by the number inside the record found: if level 250 is answered by the record of
    // level 40, the army of 40 is returned. With no record the asked level is used.
    const LevelPlayerQuan* q = g.GetPlayerQuan(d ? d->level : level);
    return q ? &q->quanIDs : nullptr;
}

std::optional<HeroProgress> CharacterDataGameContext::PlayerHero(ItemID id) const {
    User* u = Store();
    if (!u) return std::nullopt;
    const UserHero* h = u->GetHero(id);
    if (!h) return std::nullopt;
    return HeroProgress{h->level, h->Star()};
}

std::int64_t CharacterDataGameContext::OwnedAmount(ItemID id) const {
    User* u = Store();
    return u ? u->Item(id) : 0;
}

}  // namespace mf
