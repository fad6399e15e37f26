/*
 * Defines the member list once as a macro and expands it wherever names and values must agree:
 * here into the enum, in ItemID.cpp into the table behind the lookups. Code converts between value
 * and name with the functions below, and JSON goes through one of two routes. The to_json and
 * from_json pair is what nlohmann::json finds by argument-dependent lookup, while JsonConvert
 * serves JsonReader. A new member therefore needs just one new row, placed at its position by
 * value, and the enum, the name lookups and both JSON routes pick it up.
 */
#pragma once

// The one identifier of everything the game counts, spawns or shows. The values are persisted
// in the save files, so they never change; several categories are value ranges (see ItemType).

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace mf {

// X(name, value) for every member, in ascending value order.
#define MF_ITEMID_MEMBERS(X)         \
    X(None, 0)                       \
    X(Music, 1)                      \
    X(Sound, 2)                      \
    X(Vibrate, 3)                    \
    X(LoadingSprite, 4)              \
    X(Win, 5)                        \
    X(WinStreak, 6)                  \
    X(Lose, 7)                       \
    X(PlayingLevel, 8)               \
    X(Ads, 9)                        \
    X(Gold, 10)                      \
    X(CardCellView, 11)              \
    X(Fx_Die, 12)                    \
    X(Fx_Merge, 13)                  \
    X(HpBar, 14)                     \
    X(DmgItem, 15)                   \
    X(Merge_fx, 18)                  \
    X(ConQua, 19)                    \
    X(Evolve, 20)                    \
    X(HP, 21)                        \
    X(Damage, 22)                    \
    X(UI_HeroCell, 23)               \
    X(Star, 24)                      \
    X(HeroBg, 25)                    \
    X(HeroKhung, 26)                 \
    X(Merge_fx_meele, 27)            \
    X(Merge_fx_range, 28)            \
    X(Attack_fx_1, 29)               \
    X(Attack_fx_2, 30)               \
    X(Attack_fx_3, 31)               \
    X(Bullet_Destroy_fx_1, 32)       \
    X(Bullet_Destroy_fx_2, 33)       \
    X(CanMerge_fx, 34)               \
    X(day_of_year, 35)               \
    X(days_playing, 36)              \
    X(fx_hoa_giay, 37)               \
    X(mapBG_1, 38)                   \
    X(mapBG_2, 39)                   \
    X(mapBG_3, 40)                   \
    X(A_Die_fx, 41)                  \
    X(B_Die_fx, 42)                  \
    X(G_Die_fx, 43)                  \
    X(SKillCellView, 44)             \
    X(IconImageCell, 45)             \
    X(AdsSkillWatched, 46)           \
    X(mapBG_Noel, 47)                \
    X(PlayingBonusLevel, 48)         \
    X(MergeLineTrace, 49)            \
    X(fireworks_fx1, 50)             \
    X(fireworks_fx2, 51)             \
    X(fireworks_fx3, 52)             \
    X(fireworks_fx4, 53)             \
    X(fireworks_fx5, 54)             \
    X(fx_coin, 55)                   \
    X(collectionCellView, 56)        \
    X(wordImageCell, 57)             \
    X(itemShopCellView, 58)          \
    X(adsShopCellView, 59)           \
    X(Lv10_Tay_fx, 60)               \
    X(Lv9_Tay_fx, 61)                \
    X(Lv8_Tay_fx, 62)                \
    X(Lv7_Tay_fx, 63)                \
    X(Lv6_Tay_fx, 64)                \
    X(Lv5_Tay_fx, 65)                \
    X(Lv4_Tay_fx, 66)                \
    X(Lv3_Tay_fx, 67)                \
    X(Lv2_Tay_fx, 68)                \
    X(mapBG_4, 69)                   \
    X(mapBg_5, 70)                   \
    X(mapBg_6, 71)                   \
    X(tutHand, 72)                   \
    X(spinCardCellView, 73)          \
    X(levelChallengeCell, 75)        \
    X(playingLevelChallenge, 76)     \
    X(shopMapCellView, 77)           \
    X(cheatAds, 78)                  \
    X(Slot_0, 100)                   \
    X(Slot_1, 101)                   \
    X(Slot_2, 102)                   \
    X(Slot2D, 103)                   \
    X(Zombie, 200)                   \
    X(Mummy, 201)                    \
    X(Frank, 202)                    \
    X(Teddy, 203)                    \
    X(Poppy, 204)                    \
    X(Younghee, 205)                 \
    X(Hunter, 206)                   \
    X(Saw, 207)                      \
    X(IT, 208)                       \
    X(Ghost_Mask, 209)               \
    X(Char_End, 210)                 \
    X(Chest_Monster, 300)            \
    X(Rock_Hurler, 301)              \
    X(Poison_Spider, 302)            \
    X(Spider_Lord, 303)              \
    X(Werewolf, 304)                 \
    X(Black_Knight, 305)             \
    X(Flying_Warrior, 306)           \
    X(Mad_Queen, 307)                \
    X(Fire_Demon, 308)               \
    X(Dark_Dragon, 309)              \
    X(Khung_Long_End, 310)           \
    X(Arrow, 400)                    \
    X(Ki_Blast, 401)                 \
    X(Rasengan, 402)                 \
    X(I_Bullet, 403)                 \
    X(New_I_Bullet, 404)             \
    X(JokerBullet, 405)              \
    X(ThorBullet, 406)               \
    X(LokiBullet, 407)               \
    X(U_Bullet, 408)                 \
    X(SpiderMan_Bullet, 409)         \
    X(W_Bullet, 410)                 \
    X(LaserBullet, 411)              \
    X(LaserLineTrace, 412)           \
    X(GUN_Bullet, 413)               \
    X(Skill_ICE_Hit, 414)            \
    X(StunTask, 415)                 \
    X(GUN_Spread_Bullet, 416)        \
    X(Level10_Bullet, 417)           \
    X(Level9_bullet, 418)            \
    X(Level8_bullet, 419)            \
    X(Level7_bullet, 420)            \
    X(Level6_bullet, 421)            \
    X(Level5_bullet, 422)            \
    X(Level4_bullet, 423)            \
    X(Level3_bullet, 424)            \
    X(Level2_bullet, 425)            \
    X(Boss1_Bullet, 426)             \
    X(Boss2_Bullet, 427)             \
    X(Boss3_Bullet, 428)             \
    X(Boss4_bullet, 429)             \
    X(Kabuto, 500)                   \
    X(A, 501)                        \
    X(B, 502)                        \
    X(C, 503)                        \
    X(D, 504)                        \
    X(E, 505)                        \
    X(F, 506)                        \
    X(G, 507)                        \
    X(M, 508)                        \
    X(N, 509)                        \
    X(O, 510)                        \
    X(P, 511)                        \
    X(Melee_End, 512)                \
    X(Enemy_Cung, 600)               \
    X(I, 601)                        \
    X(J, 602)                        \
    X(H, 603)                        \
    X(K, 604)                        \
    X(L, 605)                        \
    X(S, 606)                        \
    X(T, 607)                        \
    X(U, 608)                        \
    X(V, 609)                        \
    X(W, 610)                        \
    X(Range_End, 611)                \
    X(Map_1, 700)                    \
    X(Map_End, 701)                  \
    X(Hero_1, 702)                   \
    X(Hero_End, 703)                 \
    X(Loki_Bullet_Destroy, 900)      \
    X(I_Bullet_Destroy, 901)         \
    X(SpiderMan_Bullet_Destroy, 902) \
    X(V_Hit_fx, 903)                 \
    X(Thor_Tu_fx, 1000)              \
    X(Vision_Tu_fx, 1001)            \
    X(SpiderMan_Tu_fx, 1002)         \
    X(CAB, 1100)                     \
    X(GUN, 1101)                     \
    X(ICE, 1102)                     \
    X(BALL, 1103)                    \
    X(Collection_Skill_End, 1104)    \
    X(CAB_Skill, 1200)               \
    X(GUN_Skill, 1201)               \
    X(Skill_None, 1202)              \
    X(KICK, 1300)                    \
    X(CALL, 1301)                    \
    X(EGG, 1302)                     \
    X(MATH, 1303)                    \
    X(MANGO, 1304)                   \
    X(NINE, 1305)                    \
    X(APPLE, 1306)                   \
    X(Danh_Gan_1, 1400)              \
    X(Danh_Gan_2, 1401)              \
    X(Danh_Gan_3, 1402)              \
    X(Danh_Gan_4, 1403)              \
    X(Danh_Gan_5, 1404)              \
    X(Danh_Gan_6, 1405)              \
    X(Danh_Gan_7, 1406)              \
    X(Danh_Gan_8, 1407)              \
    X(Danh_Gan_9, 1408)              \
    X(Danh_Gan_10, 1409)             \
    X(Danh_Gan_End, 1410)            \
    X(Danh_Xa_1, 1450)               \
    X(Danh_Xa_2, 1451)               \
    X(Danh_Xa_3, 1452)               \
    X(Danh_Xa_4, 1453)               \
    X(Danh_Xa_5, 1454)               \
    X(Danh_Xa_6, 1455)               \
    X(Danh_Xa_7, 1456)               \
    X(Danh_Xa_8, 1457)               \
    X(Danh_Xa_9, 1458)               \
    X(Danh_Xa_10, 1459)              \
    X(Danh_Xa_End, 1460)             \
    X(Boss_meo_1, 1500)              \
    X(Boss_meo_2, 1501)              \
    X(Boss_meo_3, 1502)              \
    X(Boss_meo_4, 1503)              \
    X(Boss_end, 1504)                \
    X(SpinCardCell_1, 1600)          \
    X(SpinCardCell_2, 1601)          \
    X(SpinCardCell_3, 1602)          \
    X(SpinCardCell_4, 1603)          \
    X(SpinCardCell_5, 1604)          \
    X(SpinCardCell_6, 1605)          \
    X(SpinCardCell_7, 1606)          \
    X(SpinCardCell_8, 1607)          \
    X(SpinCardCell_9, 1608)          \
    X(MonsterDanhGan1, 1700)         \
    X(MonsterDanhGan2, 1701)         \
    X(MonsterDanhGan3, 1702)         \
    X(MonsterDanhGan4, 1703)         \
    X(MonsterDanhGan5, 1704)         \
    X(MonsterDanhGan6, 1705)         \
    X(MonsterDanhGan7, 1706)         \
    X(MonsterDanhGan8, 1707)         \
    X(MonsterDanhGan9, 1708)         \
    X(MonsterDanhGan10, 1709)        \
    X(MonsterDanhGan_End, 1710)      \
    X(MonsterDanhXa1, 1750)          \
    X(MonsterDanhXa2, 1751)          \
    X(MonsterDanhXa3, 1752)          \
    X(MonsterDanhXa4, 1753)          \
    X(MonsterDanhXa5, 1754)          \
    X(MonsterDanhXa6, 1755)          \
    X(MonsterDanhXa7, 1756)          \
    X(MonsterDanhXa8, 1757)          \
    X(MonsterDanhXa9, 1758)          \
    X(MonsterDanhXa10, 1759)         \
    X(MonsterDanhXa_End, 1760)       \
    X(shop_map_1, 1800)              \
    X(shop_map_2, 1801)              \
    X(shop_map_3, 1802)              \
    X(shop_map_4, 1803)              \
    X(shop_map_end, 1804)            \
    X(AdNetworkConsent, 999999)      \
    X(ShowedGDPR, 1000000)

// The underlying type is fixed, so any 32-bit integer can be cast to ItemID with defined
// behaviour, even when no member has that value. from_json relies on this: it casts first and then
// asks IsDefined. An ItemID variable may thus hold an unlisted value such as 16 or 74, which fall
// in gaps of the list, and code that needs a real member has to check. A 16-bit type would be too
// small, as the list runs up to 1000000. Value-initialising an ItemID gives None, which is 0.
enum class ItemID : std::int32_t {
// Turns X(Gold, 10) into "Gold = 10,". Each value is written out, so inserting or deleting a row
// does not shift the others. A repeated name fails to compile, but a repeated value does not: both
// names would then read as the same ItemID, and writing it back would give the name of whichever
// row comes first. Row order does not matter to the enum itself, but the binary search in
// ItemID.cpp depends on it; a row out of order can make lookups by value miss members that exist.
#define MF_ITEMID_ENUM(name, value) name = value,
    // The row macro is undefined right after use, while MF_ITEMID_MEMBERS stays defined because
    // ItemID.cpp expands it again with its own row macro. The _End rows are ordinary members:
    // Char_End (210) has a name, passes IsDefined and is included in AllItemIDs, so a loop over
    // the members meets it like any other.
    MF_ITEMID_MEMBERS(MF_ITEMID_ENUM)
#undef MF_ITEMID_ENUM
};

// One row of the table that AllItemIDs exposes. It is a plain aggregate, so the table can be built
// at compile time, and it owns no memory: copying a row copies a number and a view.
struct ItemIDMember {
    // The sort key of the table; lookups by value compare this field alone.
    ItemID id;
    // The enumerator's exact spelling, produced by the preprocessor from the list. It views a
    // string literal, so it can be kept for the whole run. Case follows the list and is not
    // uniform: mapBG_4 is followed by mapBg_5, and Level10_Bullet by Level9_bullet. JSON stores
    // this text, so renaming an enumerator makes files that hold the old name fail to load, even
    // though its value is unchanged.
    std::string_view name;
};

// Every member, ascending by value.
std::span<const ItemIDMember> AllItemIDs();

// True when value is a member of the enumeration.
bool IsDefined(ItemID id);

// The member's name, or an empty view when the value names no member.
std::string_view ItemIDName(ItemID id);

// The member's name, or the decimal value when it names no member.
std::string ToString(ItemID id);

// The member of that exact (case-sensitive) name.
std::optional<ItemID> ItemIDFromString(std::string_view name);

// Prints the name (gtest and log output).
std::ostream& operator<<(std::ostream& os, ItemID id);

// A scoped enum does not convert to an integer implicitly, so arithmetic and range tests on ids
// need this. It does not check membership: ToInt(ItemID::Gold) is 10, and an unlisted value comes
// back as it is, which ToString and to_json use for their numeric fallback.
inline constexpr std::int32_t ToInt(ItemID id) {
    return static_cast<std::int32_t>(id);
}

// JSON form: the member's name. Reading also takes an integer that names a member; anything
// else throws nlohmann::json::other_error naming the bad value.
void to_json(nlohmann::json& j, ItemID id);
// Not a full mirror of to_json. Gold is written as "Gold" and reads back from either "Gold" or 10,
// but an unlisted value such as 16 is written as the number 16 and then refused on reading. The
// target is assigned after the checks have passed, so id keeps its previous value when this
// throws.
void from_json(const nlohmann::json& j, ItemID& id);

// Content files (engine/JsonReader.h) write an ItemID by its name: "Danh_Gan_1". A name that is
// no member is an error naming the file, the path and the name.
class JsonReader;
// Declaring the primary template is enough to specialise it, which spares users of this widely
// included header from pulling in engine/JsonReader.h. The parameter list has to keep matching the
// template's definition there.
template <class T, class Enable>
struct JsonConvert;
// Names both template arguments, with void in the Enable position. This specialisation must be
// visible before code first uses JsonConvert for an ItemID, or the program would be ill-formed.
template <>
struct JsonConvert<ItemID, void> {
    // Takes names and nothing else: "Gold" is accepted, while 10, which from_json would take, is
    // reported through the reader's Fail. The match is exact, so "gold" is an error too.
    static ItemID Read(const JsonReader& r);
};

}  // namespace mf
