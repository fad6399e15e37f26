#pragma once

// The player store: the one owner of the player record (UserData) and the only way it
// changes. Changes are announced on the game events so the HUD and screens refresh; coin changes
// made at a placement are reported to analytics. The default counters come from the content
// "Managers/User".
//
// Saving once per action. A setter changes the record in memory and marks it changed; it does
// not write. The record reaches "UserDataPath" whole, in one write, when Save() is called:
//
//     // validate, then carry out every change of the action, then:
//     user.SetItem(ItemID::Gold, gold - price);
//     user.AddContentDoiHinh(unit, cell);
//     user.Save();  // one write, holding the coins and the unit together
//
// Save() writes nothing when nothing changed, so the host's commit after each frame (which
// catches an action that did not call it) and the flushes at quit, pause and scene change cost
// nothing on a quiet frame. Never call Save() between two changes of one action: a crash in
// between would keep half of it.
//
// A save that fails is logged and does not stop the operation that asked for it: the change
// stays in memory, its events are raised, and the next Save writes the whole record again.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "player/AdLocation.h"
#include "player/DataPersistent.h"
#include "player/IAnalytics.h"
#include "player/ItemValue.h"
#include "player/TutID.h"
#include "player/UserData.h"

namespace mf {

class JsonReader;

// The platform services the store calls; any left empty does nothing.
struct UserServices {
    IAnalytics* analytics = nullptr;
    std::function<void(float)> setMusicVolume;
    std::function<void(float)> setSoundVolume;
    std::function<void()> initVibration;
    // Seconds since 1970 (UTC), for the name an unreadable save is kept under.
    std::function<std::int64_t()> nowUnixSeconds;
};

class User {
public:
    static constexpr std::string_view UserDataPath = "UserDataPath";
    static constexpr std::string_view AssetKey = "Managers/User";

    std::vector<ItemValue> defaultItems;
    // Null until Init; replaced only by Init.
    std::unique_ptr<UserData> userData;

    User() = default;
    explicit User(std::vector<ItemValue> defaults) : defaultItems(std::move(defaults)) {}

    // The one store: on first use loaded from the content "Managers/User" (a missing or broken
    // asset is logged and gives no default counters).
    static User& Instance();
    // Replaces the store (the app at start-up, tests); returns the previous one.
    static std::unique_ptr<User> SetInstance(std::unique_ptr<User> user);
    // The default counters of the content; AssetError names the file, the path and the reason.
    static std::vector<ItemValue> LoadDefaultItems();
    static std::vector<ItemValue> ParseDefaultItems(const JsonReader& asset);
    // Checks the content "Managers/User"; throws AssetError.
    static void ValidateContent();

    void SetServices(UserServices services) { services_ = std::move(services); }
    const UserServices& services() const { return services_; }

    // Life cycle.
    void Init();
    void CheckDefaultItem();
    // Commits the action: writes the whole record when it changed since the last write (or that
    // write failed). False (logged) when the write failed or this store may not write.
    bool Save();
    // Marks the record changed without writing (what every setter does).
    void MarkChanged() { changed_ = true; }
    bool HasUnsavedChanges() const { return changed_; }
    void Clear();
    // Whether the last write failed (the next Save writes again). With the writer thread the
    // outcome arrives once the write is done (SaveWriter::Flush waits for it).
    bool LastSaveFailed() const;
    // Records handed to the disk since this store was made.
    std::uint64_t SavesWritten() const { return savesWritten_; }
    // An unreadable save that could not be set aside is not overwritten: the session plays on
    // a fresh record and saves nothing.
    bool SavingBlocked() const { return savingBlocked_; }

    // The store when one was made (Instance or SetInstance), else nullptr; never loads one.
    static User* Existing();

    // Counters.
    int Item(ItemID id, AdLocation location = AdLocation::None) const;
    void SetItem(ItemID id, int value, AdLocation location = AdLocation::None);
    // Adds delta (negative to spend) to a counter; the total sticks at the ends of the 32-bit
    // range the save keeps it in rather than wrapping.
    void AddItem(ItemID id, std::int64_t delta, AdLocation location = AdLocation::None);
    void WinRate(bool iswin);
    int GetWinMap(int map) const;
    void SetWinMap(int map, int winCount);

    // Settings.
    bool EnableMusic() const { return Item(ItemID::Music) == 1; }
    void SetEnableMusic(bool on);
    bool EnableSound() const { return Item(ItemID::Sound) == 1; }
    void SetEnableSound(bool on);
    bool EnableVibrate() const { return Item(ItemID::Vibrate) == 1; }
    void SetEnableVibrate(bool on);

    // Plain record values.
    bool TutCompleted() const { return userData->tutCompleted; }
    void SetTutCompleted(bool v);
    int Map() const { return userData->map; }
    void SetMap(int v);
    int SpriteBossIndex() const { return userData->_spriteBossIndex; }
    void SetSpriteBossIndex(int v);
    int GoldBuyMeele() const { return userData->_goldBuyMeele; }
    void SetGoldBuyMeele(int v);
    int GoldBuyRange() const { return userData->_goldBuyRange; }
    void SetGoldBuyRange(int v);
    int SessionCount() const { return userData->sessionCount; }
    void SetSessionCount(int v);
    int ThuaSlotRangeAds() const { return userData->thuaSlotRangeAds; }
    void SetThuaSlotRangeAds(int v);
    int ThuaSlotMeeleAds() const { return userData->thuaSlotMeeleAds; }
    void SetThuaSlotMeeleAds(int v);
    bool IsWatchAdsBuyUnit() const { return userData->isWatchAdsBuyUnit; }
    void SetIsWatchAdsBuyUnit(bool v);
    bool IsOpenPopupCard() const { return userData->isOpenPopupCard; }
    void SetIsOpenPopupCard(bool v);
    bool IsPlayChallengeMode() const { return userData->isWinChallengeMode; }
    void SetIsPlayChallengeMode(bool v);
    bool IsInTutMap() const { return userData->isInTutMap; }
    void SetIsInTutMap(bool v);

    // Choices that raise events.
    // The hero the hero screen opens on: the chosen one when it is an owned melee hero, else
    // the first owned melee hero (a save may hold a ranged unit there), else the first hero.
    ItemID UsingHero() const;
    void SetUsingHero(ItemID id);
    ItemID UsingSkill() const { return userData->_usingSkill; }
    void SetUsingSkill(ItemID id);
    int NextSkill() const { return userData->nextSkill; }
    void SetNextSkill(int v);

    // Formation.
    DoiHinh& doiHinh() { return userData->doiHinh; }
    void AddContentDoiHinh(ItemID content, int2 pos);

    // Tutorial.
    bool IsCompletedTutID(TutID tutID) const;
    void SetCompletedTutID(TutID tutID);

    // Waiting reward units.
    std::vector<ItemID>& GetListWaitingUnits() { return userData->listWaitingUnits; }
    void AddWaitingUnit(ItemID id);
    void RemoveWaitingUnit(ItemID id);

    // Heroes and skills.
    UserHero* GetHero(ItemID id);
    void UnlockHero(ItemID id);
    void UpLevelHero(ItemID id);
    void UpStarHero(ItemID id);
    UserSkill* GetSkill(ItemID id);
    void UnlockSkill(ItemID id);
    void OneTimeUnlockSkill(ItemID id);
    void UpgradeSkill(ItemID id);
    bool IsSkillUnlock(ItemID id);
    float SkillUnlockPercentage(ItemID id);

    // Start-up counting: each start adds one session; the first start of a day adds a playing
    // day (today's day of the year, 1 to 366, from the clock).
    void CountSession();
    void CountPlayingDays(int todayDayOfYear);

private:
    void NewRecord();
    void Earn(ItemID id, int value, AdLocation location);
    void Spend(ItemID id, int value, AdLocation location);
    IAnalytics& Analytics() const;
    std::vector<UserHero*> LetterHeroes(ItemID skill);

    UserServices services_;
    bool changed_ = false;
    bool savingBlocked_ = false;
    std::uint64_t savesWritten_ = 0;
    std::shared_ptr<SaveStatus> saveStatus_ = std::make_shared<SaveStatus>();
};

}  // namespace mf
