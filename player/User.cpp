/*
 * Keeps the player's progress in one UserData record and passes changes on to listeners and
 * analytics. Init reads the record or builds a new one, then adds missing default items; it has to
 * run before the accessors, which dereference userData. Counters go through SetItem, which
 * reports, stores, marks the record changed and raises the event. Changes are not written at once:
 * Save writes the whole record, and only when something changed or the last write failed.
 */
#include "player/User.h"

#include "engine/Log.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "core/GameEvent.h"
#include "core/ItemType.h"
#include "core/Saturating.h"
#include "engine/AssetLoader.h"
#include "player/DataPersistent.h"
#include "player/PlayerCatalog.h"

namespace mf {

namespace {
// A local static is built on first use, so it does not depend on the order in which other globals
// are built.
std::unique_ptr<User>& InstanceSlot() {
    static std::unique_ptr<User> user;
    return user;
}

NullAnalytics& NoAnalytics() {
    static NullAnalytics none;
    return none;
}
}  // namespace

// Creates the user on the first call but does not load the record; that is left to Init.
User& User::Instance() {
    auto& slot = InstanceSlot();
    if (!slot) {
        std::vector<ItemValue> defaults;
        try {
            defaults = LoadDefaultItems();
        } catch (const std::exception& e) {
            // An unreadable default list is not fatal: the user is created with no default items.
            Log::Error("{}", e.what());
        }
        slot = std::make_unique<User>(std::move(defaults));
    }
    return *slot;
}

std::unique_ptr<User> User::SetInstance(std::unique_ptr<User> user) {
    // Ownership of the old user goes to the caller; dropping the result destroys it and leaves
    // earlier references from Instance dangling.
    auto previous = std::move(InstanceSlot());
    InstanceSlot() = std::move(user);
    return previous;
}

std::vector<ItemValue> User::ParseDefaultItems(const JsonReader& asset) {
    asset.RejectUnknownKeys({"defaultItems"});
    std::vector<ItemValue> out;
    for (const JsonReader& e : asset.Child("defaultItems").Elements()) {
        e.RejectUnknownKeys({"item", "value"});
        const JsonReader item = e.Child("item");
        // The type is checked before the name is read as a string, so a wrong entry is reported at
        // its own place in the asset.
        if (!item.json().is_string())
            item.Fail("expected an ItemID name, found " + item.KindName());
        const auto id = ItemIDFromString(item.json().get<std::string>());
        if (!id) item.Fail("unknown ItemID \"" + item.json().get<std::string>() + "\"");
        out.emplace_back(*id, e.Get<std::int32_t>("value"));
    }
    return out;
}

std::vector<ItemValue> User::LoadDefaultItems() {
    return ParseDefaultItems(AssetLoader::Load(AssetKey));
}

void User::ValidateContent() {
    // The list is thrown away; only the exception of a bad asset matters, and here it reaches the
    // caller, unlike in Instance.
    LoadDefaultItems();
}

IAnalytics& User::Analytics() const {
    return services_.analytics ? *services_.analytics : NoAnalytics();
}

// ---- life cycle ----

void User::Init() {
    const std::int64_t now = services_.nowUnixSeconds
                                 ? services_.nowUnixSeconds()
                                 : std::chrono::duration_cast<std::chrono::seconds>(
                                       std::chrono::system_clock::now().time_since_epoch())
                                       .count();
    // An unreadable file is kept aside before the fresh record is saved: it may come from a
    // newer build or a passing read error, and it holds the player's progress.
    if (auto record =
            DataPersistent::ReadOrSetAside<UserData>(UserDataPath, now, true, &savingBlocked_))
        userData = std::make_unique<UserData>(std::move(*record));
    else
        NewRecord();
    // Gives a record read from the file the defaults it lacks. After NewRecord this pass finds
    // nothing to add.
    CheckDefaultItem();
}

void User::NewRecord() {
    userData = std::make_unique<UserData>();
    UserData& d = *userData;
    d.items.clear();
    d.heroes.clear();
    const PlayerCatalog& catalog = PlayerCatalog::Current();
    d.heroIDs = catalog.HeroOrder();
    // Each hero of the merge orders gets a record now, because the hero methods only look records
    // up and never create one.
    for (ItemID id : d.heroIDs) d.heroes.emplace_back(id);
    for (const SkillInfo& row : catalog.dictSkillsInfo) d.skills.emplace_back(row.skill);
    d._usingSkill = ItemID::Skill_None;
    d.usingHero = ItemType::defaultHero;
    d.completedTutID.clear();
    d.tutCompleted = d.isWinChallengeMode = d.isInTutMap = false;
    d.map = 0;
    d.winCountMap.clear();
    // CountSession adds one, so the first session is number 0.
    d.sessionCount = -1;
    d.listWaitingUnits.clear();
    d.doiHinh = DoiHinh();
    // quanIDs and quanSlots run in parallel: Danh_Xa_1 stands at (4, 0) and Danh_Gan_1 at (2, 0).
    d.doiHinh.quanIDs = {ItemID::Danh_Xa_1, ItemID::Danh_Gan_1};
    d.doiHinh.quanSlots = {int2(4, 0), int2(2, 0)};
    // AdLocation::None keeps the starting gold out of the earnings analytics. The call also marks
    // the record changed, so the Save below does write.
    AddItem(ItemID::Gold, 512, AdLocation::None);
    Save();
    CheckDefaultItem();
}

// Only a missing key is filled; a stored 0 stays 0, and the starting gold is not replaced by a
// default. The items go in directly, without events, analytics or a changed mark.
void User::CheckDefaultItem() {
    for (const ItemValue& v : defaultItems)
        if (!userData->items.ContainsKey(v.item)) userData->items.AddUnchecked(v.item, v.value);
}

bool User::Save() {
    if (!userData) return true;
    // A write that failed left the file behind the record: write again even without a change.
    if (!changed_ && !LastSaveFailed()) return true;
    // The unreadable file is still at this path, and writing would destroy it.
    if (savingBlocked_) {
        if (changed_)
            Log::Warn("not saving {}: the unreadable file there could not be set aside",
                      UserDataPath);
        // Clearing the mark limits the warning to one per batch of changes instead of one per
        // call.
        changed_ = false;
        return false;
    }
    // Cleared before the outcome is known; a failed write is remembered in saveStatus_, which
    // makes the next Save try again.
    changed_ = false;
    ++savesWritten_;
    return DataPersistent::SaveData(UserDataPath, userData.get(), true, saveStatus_);
}

bool User::LastSaveFailed() const {
    return saveStatus_->failed.load(std::memory_order_acquire);
}

User* User::Existing() {
    // Null when no user was made yet; unlike Instance, this never creates one.
    return InstanceSlot().get();
}

void User::Clear() {
    DataPersistent::ClearData(UserDataPath, true);
}

// ---- counters ----

int User::Item(ItemID id, AdLocation /*location*/) const {
    // An item without an entry counts as 0. The location has no effect on reading.
    return userData->items.GetOr(id, 0);
}

void User::SetItem(ItemID id, int value, AdLocation location) {
    if (std::int32_t* old = userData->items.Find(id)) {
        // The difference of two ints may not fit an int, so it is taken in 64 bits.
        const std::int64_t diff = std::int64_t(value) - *old;
        // The lower limit is one above the minimum so that -d still fits. Going from 2000000000 to
        // -2000000000 is reported as 2147483647 spent.
        const int d = static_cast<int>(std::clamp<std::int64_t>(
            diff, std::numeric_limits<int>::min() + 1, std::numeric_limits<int>::max()));
        if (d >= 1)
            Earn(id, d, location);
        else
            Spend(id, -d, location);
        *old = value;
    } else {
        // Find has just shown that the key is absent, which AddUnchecked relies on. The whole
        // value counts as earned.
        userData->items.AddUnchecked(id, value);
        Earn(id, value, location);
    }
    // These two properties are sent for any location, None included, unlike the gold reports.
    if (id == ItemID::days_playing)
        Analytics().UserProperty("days_playing", std::to_string(value), AdLocationName(location));
    else if (id == ItemID::PlayingLevel)
        Analytics().UserProperty("level_reach", std::to_string(value), AdLocationName(location));
    MarkChanged();
    // Comes last, so a listener that reads the item or changes it again finds the new value in
    // place.
    GameEvent::OnItemChanged.Invoke(id, value);
}

void User::AddItem(ItemID id, std::int64_t delta, AdLocation location) {
    // A negative delta lowers the item and is reported as spending. The saturating sum stops at
    // the limit instead of wrapping to the other sign.
    SetItem(id, Saturating::Add(Item(id), delta), location);
}

void User::Earn(ItemID id, int value, AdLocation location) {
    // Only gold is reported, and only with a known place; None marks internal changes.
    if (id != ItemID::Gold || location == AdLocation::None) return;
    const std::string where = AdLocationName(location);
    Analytics().earn_virtual_currency(ItemID::Gold, value, where);
    Analytics().UserProperty("total_earn", std::to_string(value), where);
}

void User::Spend(ItemID id, int value, AdLocation location) {
    if (id != ItemID::Gold || location == AdLocation::None) return;
    const std::string where = AdLocationName(location);
    Analytics().spend_virtual_currency(ItemID::Gold, value, where);
    Analytics().UserProperty("total_spent", std::to_string(value), where);
}

void User::WinRate(bool iswin) {
    if (iswin) {
        AddItem(ItemID::Win, 1);
        AddItem(ItemID::WinStreak, 1);
        // Wins are counted for the map selected at this moment, so the map must not be switched
        // before the result is recorded.
        SetWinMap(userData->map, Saturating::Add(GetWinMap(userData->map), 1));
    } else {
        AddItem(ItemID::Lose, 1);
        SetItem(ItemID::WinStreak, 0);
    }
    // The level goes up after a loss as well as after a win.
    AddItem(ItemID::PlayingLevel, 1);
}

int User::GetWinMap(int map) const {
    return userData->winCountMap.GetOr(map, 0);
}

void User::SetWinMap(int map, int winCount) {
    userData->winCountMap.Set(map, winCount);
    MarkChanged();
}

// ---- settings ----

void User::SetEnableMusic(bool on) {
    // The switch is kept as a counter of 1 or 0; the volume callback is optional and applies it at
    // once.
    SetItem(ItemID::Music, on ? 1 : 0);
    if (services_.setMusicVolume) services_.setMusicVolume(on ? 1.0f : 0.0f);
}

void User::SetEnableSound(bool on) {
    SetItem(ItemID::Sound, on ? 1 : 0);
    if (services_.setSoundVolume) services_.setSoundVolume(on ? 1.0f : 0.0f);
}

void User::SetEnableVibrate(bool on) {
    SetItem(ItemID::Vibrate, on ? 1 : 0);
    // Runs when vibration is switched off as well as on.
    if (services_.initVibration) services_.initVibration();
}

// ---- plain values ----

#define MF_USER_SETTER(Name, Type, field) \
    void User::Set##Name(Type v) {        \
        userData->field = v;              \
        MarkChanged();                    \
    }
// Each line makes a setter that stores the value and marks the record changed, without comparing
// it with the old one or raising an event. The setter's name and its field can differ:
// SetIsPlayChallengeMode writes isWinChallengeMode.
MF_USER_SETTER(TutCompleted, bool, tutCompleted)
MF_USER_SETTER(Map, int, map)
MF_USER_SETTER(SpriteBossIndex, int, _spriteBossIndex)
MF_USER_SETTER(GoldBuyMeele, int, _goldBuyMeele)
MF_USER_SETTER(GoldBuyRange, int, _goldBuyRange)
MF_USER_SETTER(SessionCount, int, sessionCount)
MF_USER_SETTER(ThuaSlotRangeAds, int, thuaSlotRangeAds)
MF_USER_SETTER(ThuaSlotMeeleAds, int, thuaSlotMeeleAds)
MF_USER_SETTER(IsWatchAdsBuyUnit, bool, isWatchAdsBuyUnit)
MF_USER_SETTER(IsOpenPopupCard, bool, isOpenPopupCard)
MF_USER_SETTER(IsPlayChallengeMode, bool, isWinChallengeMode)
MF_USER_SETTER(IsInTutMap, bool, isInTutMap)
#undef MF_USER_SETTER

// ---- choices ----

ItemID User::UsingHero() const {
    auto owned = [this](ItemID id) {
        for (const UserHero& h : userData->heroes)
            if (h.id == id) return h.unlocked;
        return false;
    };
    // The stored choice counts only while it is a melee hero that is unlocked. Otherwise the first
    // unlocked melee hero in list order answers, then the default hero. The stored choice itself
    // is not rewritten.
    const ItemID chosen = userData->usingHero;
    if (ItemType::IsMeele(chosen) && owned(chosen)) return chosen;
    for (const UserHero& h : userData->heroes)
        if (h.unlocked && ItemType::IsMeele(h.id)) return h.id;
    return ItemType::defaultHero;
}

void User::SetUsingHero(ItemID id) {
    // Compares with the stored choice, not with the hero that UsingHero falls back to.
    if (userData->usingHero == id) return;
    userData->usingHero = id;
    MarkChanged();
    GameEvent::OnChangeUsingHero.Invoke(id);
}

void User::SetUsingSkill(ItemID id) {
    if (userData->_usingSkill == id) return;
    userData->_usingSkill = id;
    MarkChanged();
    GameEvent::OnchangeUsingSkill.Invoke(id);
}

void User::SetNextSkill(int v) {
    if (v >= 1) userData->nextSkill = v;
}

// ---- formation, tutorial, waiting units ----

void User::AddContentDoiHinh(ItemID content, int2 pos) {
    // Both lists grow together, since an entry and its position are matched by index.
    userData->doiHinh.quanIDs.push_back(content);
    userData->doiHinh.quanSlots.push_back(pos);
    MarkChanged();
    GameEvent::OnDoiHinhChanged.Invoke();
}

bool User::IsCompletedTutID(TutID tutID) const {
    const auto& l = userData->completedTutID;
    // Steps are kept as plain numbers, so the numeric values of TutID must not change for existing
    // saves.
    return std::find(l.begin(), l.end(), static_cast<std::int32_t>(tutID)) != l.end();
}

void User::SetCompletedTutID(TutID tutID) {
    Log::Info("+++++++++++ Complete Tut {}", TutIDName(tutID));
    userData->completedTutID.push_back(static_cast<std::int32_t>(tutID));
    MarkChanged();
}

void User::AddWaitingUnit(ItemID id) {
    userData->listWaitingUnits.push_back(id);
    MarkChanged();
}

void User::RemoveWaitingUnit(ItemID id) {
    auto& l = userData->listWaitingUnits;
    // Removes one entry only: with the same unit waiting twice, the second stays. Without a match
    // nothing is marked changed.
    auto it = std::find(l.begin(), l.end(), id);
    if (it == l.end()) return;
    l.erase(it);
    MarkChanged();
}

// ---- heroes and skills ----

UserHero* User::GetHero(ItemID id) {
    // The pointer leads into the record's vector and is valid only until that vector grows or the
    // record is replaced.
    for (UserHero& h : userData->heroes)
        if (h.id == id) return &h;
    return nullptr;
}

UserSkill* User::GetSkill(ItemID id) {
    for (UserSkill& s : userData->skills)
        if (s.id == id) return &s;
    return nullptr;
}

namespace {
// Logs a missing record and hands the null on, so a caller can test and use the result in a single
// if and skip the change.
template <class R>
R* Require(R* r, const char* what, ItemID id) {
    if (!r) Log::Error("{}: no record for {}", what, ToString(id));
    return r;
}
}  // namespace

void User::UnlockHero(ItemID id) {
    if (UserHero* h = Require(GetHero(id), "UnlockHero", id)) {
        h->SetUnlocked(true);
        GameEvent::OnCollectionNotice.Invoke();
    }
}

void User::UpLevelHero(ItemID id) {
    if (UserHero* h = Require(GetHero(id), "UpLevelHero", id)) h->SetLevel(h->level + 1);
}

void User::UpStarHero(ItemID id) {
    if (UserHero* h = Require(GetHero(id), "UpStarHero", id)) {
        h->SetUpStarCount(h->upStarCount + 1);
        // Each star raises the level cap by MaxLevelUpgrade until it reaches AllMaxLevel; further
        // stars still count but leave the cap there.
        h->SetCurMaxLevel(
            std::min(h->curMaxLevel + UserHero::MaxLevelUpgrade, UserHero::AllMaxLevel));
        GameEvent::OnUpStarHero.Invoke(id);
    }
}

void User::UnlockSkill(ItemID id) {
    if (UserSkill* s = Require(GetSkill(id), "UnlockSkill", id)) s->SetUnlocked(true);
}

void User::OneTimeUnlockSkill(ItemID id) {
    if (UserSkill* s = Require(GetSkill(id), "OneTimeUnlockSkill", id)) s->oneTimeUnlock = true;
}

void User::UpgradeSkill(ItemID id) {
    if (UserSkill* s = Require(GetSkill(id), "UpgradeSkill", id))
        s->SetCurrentLevel(s->currentLevel + 1);
}

// The heroes spelling the skill's name: for each letter, the heroes of the merge orders whose
// name is exactly that letter; repeats dropped.
std::vector<UserHero*> User::LetterHeroes(ItemID skill) {
    // A skill named "ABA" with heroes named "A" and "B" gives A and B, in the order of the
    // letters. The match is case-sensitive, and a letter without a hero is passed over.
    const std::string_view name = ItemIDName(skill);
    const std::vector<ItemID> order = PlayerCatalog::Current().HeroOrder();
    std::vector<ItemID> ids;
    for (char letter : name)
        for (ItemID id : order) {
            const std::string_view n = ItemIDName(id);
            if (n.size() == 1 && n[0] == letter &&
                std::find(ids.begin(), ids.end(), id) == ids.end())
                ids.push_back(id);
        }
    std::vector<UserHero*> heroes;
    // A hero without a record goes in as null, so both callers have to test for it.
    for (ItemID id : ids) heroes.push_back(GetHero(id));
    return heroes;
}

bool User::IsSkillUnlock(ItemID id) {
    // A missing record counts as locked. With no matching heroes the loop has nothing to refuse
    // and the skill counts as unlocked.
    for (UserHero* h : LetterHeroes(id))
        if (!h || !h->unlocked) return false;
    return true;
}

float User::SkillUnlockPercentage(ItemID id) {
    const auto heroes = LetterHeroes(id);
    int unlocked = 0;
    for (UserHero* h : heroes)
        if (h && h->unlocked) ++unlocked;
    // Without heroes there is no ratio to give. The caller gets NaN, for which ordinary
    // comparisons are false, while IsSkillUnlock returns true.
    if (heroes.empty()) return std::numeric_limits<float>::quiet_NaN();
    // Missing records count in the total but not as unlocked: two unlocked of three give about
    // 0.67.
    return static_cast<float>(unlocked) / static_cast<float>(heroes.size());
}

// ---- start-up counting ----

void User::CountSession() {
    userData->sessionCount = Saturating::Add(userData->sessionCount, 1);
    MarkChanged();
}

void User::CountPlayingDays(int todayDayOfYear) {
    const int last = Item(ItemID::day_of_year);
    // A missing entry reads as 0, which stands for the first start ever: the day is stored and the
    // count begins at 0.
    if (last == 0) {
        SetItem(ItemID::day_of_year, todayDayOfYear);
        SetItem(ItemID::days_playing, 0);
    } else if (last != todayDayOfYear) {
        // Only a difference is tested, so the step from day 365 to day 1 counts as well. A gap
        // from day 100 to day 103 adds one day, not three.
        SetItem(ItemID::day_of_year, todayDayOfYear);
        AddItem(ItemID::days_playing, 1);
    }
}

}  // namespace mf
