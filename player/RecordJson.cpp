#include "player/RecordJson.h"

#include <limits>
#include <set>

#include "nrbf/DotNet.h"
#include "nrbf/FormatError.h"
#include "nrbf/Reader.h"

namespace mf {

using Json = RecordJson::Json;

namespace {

Json IdJson(ItemID id) {
    const std::string_view name = ItemIDName(id);
    if (name.empty()) return ToInt(id);
    return std::string(name);
}

const char* ScheduleName(ScheduleID id) {
    switch (id) {
        case ScheduleID::None:
            return "None";
        case ScheduleID::DailyReward:
            return "DailyReward";
        case ScheduleID::AdsWatchToday:
            return "AdsWatchToday";
        case ScheduleID::AdsWatchDelay:
            return "AdsWatchDelay";
    }
    return nullptr;
}

Json ScheduleJson(ScheduleID id) {
    if (const char* n = ScheduleName(id)) return n;
    return static_cast<std::int32_t>(id);
}

[[noreturn]] void Fail(const std::string& path, const std::string& reason) {
    throw RecordJsonError((path.empty() ? "/" : path) + ": " + reason);
}

std::string Kind(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::number_float:
            return "a number with a fraction";
        default:
            return "a number";
    }
}

// A reader of one JSON object with its path.
class Obj {
public:
    Obj(const Json& j, std::string path, std::initializer_list<const char*> fields)
        : j_(j), path_(std::move(path)) {
        if (!j.is_object()) Fail(path_, "expected an object, found " + Kind(j));
        std::set<std::string_view> known(fields.begin(), fields.end());
        for (const auto& [k, v] : j.items())
            if (!known.count(k)) Fail(path_, "unknown field \"" + k + "\"");
    }
    const Json* Find(const char* f) const {
        auto it = j_.find(f);
        return it == j_.end() ? nullptr : &*it;
    }
    std::string Path(const char* f) const { return path_ + "/" + f; }

    void Int(const char* f, std::int32_t& out) const {
        if (const Json* v = Find(f)) out = ToInt32(*v, Path(f));
    }
    void Long(const char* f, std::int64_t& out) const {
        if (const Json* v = Find(f)) {
            if (!v->is_number_integer()) Fail(Path(f), "expected an integer, found " + Kind(*v));
            if (v->is_number_unsigned() &&
                v->get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
                Fail(Path(f), "out of range");
            out = v->get<std::int64_t>();
        }
    }
    void Bool(const char* f, bool& out) const {
        if (const Json* v = Find(f)) {
            if (!v->is_boolean()) Fail(Path(f), "expected true or false, found " + Kind(*v));
            out = v->get<bool>();
        }
    }
    void Double(const char* f, double& out) const {
        if (const Json* v = Find(f)) {
            if (!v->is_number()) Fail(Path(f), "expected a number, found " + Kind(*v));
            out = v->get<double>();
        }
    }
    void Item(const char* f, ItemID& out) const {
        if (const Json* v = Find(f)) out = ToItem(*v, Path(f));
    }
    template <class T, class Fn>
    void Array(const char* f, std::vector<T>& out, Fn&& each) const {
        if (const Json* v = Find(f)) ReadArray(*v, Path(f), out, each);
    }

    static std::int32_t ToInt32(const Json& v, const std::string& path) {
        if (!v.is_number_integer()) Fail(path, "expected an integer, found " + Kind(v));
        if (v.is_number_unsigned()
                ? v.get<std::uint64_t>() > 2147483647u
                : (v.get<std::int64_t>() < std::numeric_limits<std::int32_t>::min() ||
                   v.get<std::int64_t>() > std::numeric_limits<std::int32_t>::max()))
            Fail(path, "out of the 32-bit range");
        return static_cast<std::int32_t>(v.get<std::int64_t>());
    }
    static ItemID ToItem(const Json& v, const std::string& path) {
        if (v.is_string()) {
            auto id = ItemIDFromString(v.get<std::string>());
            if (!id) Fail(path, "unknown ItemID \"" + v.get<std::string>() + "\"");
            return *id;
        }
        if (v.is_number_integer()) return static_cast<ItemID>(ToInt32(v, path));
        Fail(path, "expected an ItemID name, found " + Kind(v));
    }
    template <class T, class Fn>
    static void ReadArray(const Json& v, const std::string& path, std::vector<T>& out, Fn&& each) {
        if (!v.is_array()) Fail(path, "expected an array, found " + Kind(v));
        out.clear();
        for (std::size_t i = 0; i < v.size(); ++i)
            out.push_back(each(v[i], path + "/" + std::to_string(i)));
    }

private:
    const Json& j_;
    std::string path_;
};

ScheduleID ToSchedule(const Json& v, const std::string& path) {
    if (v.is_string()) {
        for (int i = 0; i <= 3; ++i)
            if (v.get<std::string>() == ScheduleName(static_cast<ScheduleID>(i)))
                return static_cast<ScheduleID>(i);
        Fail(path, "unknown ScheduleID \"" + v.get<std::string>() + "\"");
    }
    if (v.is_number_integer()) return static_cast<ScheduleID>(Obj::ToInt32(v, path));
    Fail(path, "expected a ScheduleID name, found " + Kind(v));
}

Json ItemsJson(const std::vector<ItemID>& ids) {
    Json a = Json::array();
    for (ItemID id : ids) a.push_back(IdJson(id));
    return a;
}

}  // namespace

// ---- to JSON ----

Json RecordJson::ToJson(const UserData& r) {
    Json j;
    Json items = Json::object();
    for (const auto& [k, v] : r.items) {
        const std::string_view n = ItemIDName(k);
        items[n.empty() ? std::to_string(ToInt(k)) : std::string(n)] = v;
    }
    j["items"] = items;
    Json heroes = Json::array();
    for (const UserHero& h : r.heroes)
        heroes.push_back(Json{{"id", IdJson(h.id)},
                              {"unlocked", h.unlocked},
                              {"videoUnlock", h.videoUnlock},
                              {"level", h.level},
                              {"curMaxLevel", h.curMaxLevel},
                              {"upStarCount", h.upStarCount},
                              {"enemyLevelUpCount", h.enemyLevelUpCount}});
    j["heroes"] = heroes;
    j["heroIDs"] = ItemsJson(r.heroIDs);
    j["tutCompleted"] = r.tutCompleted;
    j["usingHero"] = IdJson(r.usingHero);
    j["map"] = r.map;
    Json wins = Json::object();
    for (const auto& [k, v] : r.winCountMap) wins[std::to_string(k)] = v;
    j["winCountMap"] = wins;
    Json slots = Json::array();
    for (const int2& c : r.doiHinh.quanSlots) slots.push_back(Json{{"x", c.x}, {"y", c.y}});
    j["doiHinh"] = Json{{"quanIDs", ItemsJson(r.doiHinh.quanIDs)}, {"quanSlots", slots}};
    j["sessionCount"] = r.sessionCount;
    j["completedTutID"] = r.completedTutID;
    j["_goldBuyMeele"] = r._goldBuyMeele;
    j["_goldBuyRange"] = r._goldBuyRange;
    j["_mapIndex"] = r._mapIndex;
    j["_spriteBossIndex"] = r._spriteBossIndex;
    j["thuaSlotRangeAds"] = r.thuaSlotRangeAds;
    j["thuaSlotMeeleAds"] = r.thuaSlotMeeleAds;
    j["isWatchAdsBuyUnit"] = r.isWatchAdsBuyUnit;
    j["_usingSkill"] = IdJson(r._usingSkill);
    Json skills = Json::array();
    for (const UserSkill& s : r.skills)
        skills.push_back(Json{{"id", IdJson(s.id)},
                              {"unlocked", s.unlocked},
                              {"oneTimeUnlock", s.oneTimeUnlock},
                              {"skillNext", s.skillNext},
                              {"adsWatched", s.adsWatched},
                              {"currentLevel", s.currentLevel},
                              {"goldUpgrade", s.goldUpgrade}});
    j["skills"] = skills;
    j["nextSkill"] = r.nextSkill;
    j["isOpenPopupCard"] = r.isOpenPopupCard;
    j["listWaitingUnits"] = ItemsJson(r.listWaitingUnits);
    j["isWinChallengeMode"] = r.isWinChallengeMode;
    j["isInTutMap"] = r.isInTutMap;
    return j;
}

Json RecordJson::ToJson(const ScheduleTaskList& r) {
    Json a = Json::array();
    for (const ScheduleTask& t : r)
        a.push_back(Json{{"id", ScheduleJson(t.id)},
                         {"startTime", t.startTime},
                         {"started", t.started},
                         {"usedPeriodCount", t.usedPeriodCount},
                         {"onlineSeconds", t.onlineSeconds}});
    return a;
}

Json RecordJson::ToJson(const CollectionData& r) {
    Json a = Json::array();
    for (const UserCollection& c : r.userCollections)
        a.push_back(Json{{"id", IdJson(c.id)}, {"isClaimed", c.isClaimed}});
    return Json{{"userCollections", a}};
}

Json RecordJson::ToJson(const DailyRewardPersistentData& r) {
    return Json{
        {"OpenPopupDay", r.OpenPopupDay}, {"ClaimFirstReward", r.ClaimFirstReward}, {"Day", r.Day}};
}

Json RecordJson::ToJson(const UserShopData& r) {
    Json a = Json::array();
    for (const UserMapItem& m : r.listMapItems)
        a.push_back(Json{{"mapID", IdJson(m.mapID)},
                         {"isUnlock", m.isUnlock},
                         {"oneTimeUnlock", m.oneTimeUnlock}});
    return Json{{"adsWatchToday", r.adsWatchToday},
                {"listMapItems", a},
                {"usingMap", IdJson(r.usingMap)},
                {"isUserSelect", r.isUserSelect}};
}

Json RecordJson::ToJson(const UserSpinTalent& r) {
    return Json{{"spinCount", r.spinCount}, {"spinFree", r.spinFree}};
}

// ---- from JSON ----

void RecordJson::FromJson(const Json& j, UserData& out) {
    out = UserData();
    Obj o(j, "",
          {"items",
           "heroes",
           "heroIDs",
           "tutCompleted",
           "usingHero",
           "map",
           "winCountMap",
           "doiHinh",
           "sessionCount",
           "completedTutID",
           "_goldBuyMeele",
           "_goldBuyRange",
           "_mapIndex",
           "_spriteBossIndex",
           "thuaSlotRangeAds",
           "thuaSlotMeeleAds",
           "isWatchAdsBuyUnit",
           "_usingSkill",
           "skills",
           "nextSkill",
           "isOpenPopupCard",
           "listWaitingUnits",
           "isWinChallengeMode",
           "isInTutMap"});
    if (const Json* items = o.Find("items")) {
        if (!items->is_object()) Fail("/items", "expected an object, found " + Kind(*items));
        for (const auto& [k, v] : items->items()) {
            const std::string path = "/items/" + k;
            ItemID id;
            if (auto named = ItemIDFromString(k)) {
                id = *named;
            } else {
                try {
                    std::size_t used = 0;
                    const long n = std::stol(k, &used);
                    if (used != k.size() || n < std::numeric_limits<std::int32_t>::min() ||
                        n > std::numeric_limits<std::int32_t>::max())
                        throw std::invalid_argument(k);
                    id = static_cast<ItemID>(n);
                } catch (const std::logic_error&) {
                    Fail(path, "unknown ItemID \"" + k + "\"");
                }
            }
            if (out.items.ContainsKey(id)) Fail(path, "the key appears twice");
            out.items.AddUnchecked(id, Obj::ToInt32(v, path));
        }
    }
    o.Array("heroes", out.heroes, [](const Json& e, const std::string& path) {
        Obj h(e, path,
              {"id", "unlocked", "videoUnlock", "level", "curMaxLevel", "upStarCount",
               "enemyLevelUpCount"});
        UserHero r;
        h.Item("id", r.id);
        h.Bool("unlocked", r.unlocked);
        h.Int("videoUnlock", r.videoUnlock);
        h.Int("level", r.level);
        h.Int("curMaxLevel", r.curMaxLevel);
        h.Int("upStarCount", r.upStarCount);
        h.Int("enemyLevelUpCount", r.enemyLevelUpCount);
        return r;
    });
    o.Array("heroIDs", out.heroIDs, Obj::ToItem);
    o.Bool("tutCompleted", out.tutCompleted);
    o.Item("usingHero", out.usingHero);
    o.Int("map", out.map);
    if (const Json* wins = o.Find("winCountMap")) {
        if (!wins->is_object()) Fail("/winCountMap", "expected an object, found " + Kind(*wins));
        for (const auto& [k, v] : wins->items()) {
            const std::string path = "/winCountMap/" + k;
            std::int32_t key = 0;
            try {
                std::size_t used = 0;
                const long n = std::stol(k, &used);
                if (used != k.size() || n < std::numeric_limits<std::int32_t>::min() ||
                    n > std::numeric_limits<std::int32_t>::max())
                    throw std::invalid_argument(k);
                key = static_cast<std::int32_t>(n);
            } catch (const std::logic_error&) {
                Fail(path, "a key must be an integer");
            }
            if (out.winCountMap.ContainsKey(key)) Fail(path, "the key appears twice");
            out.winCountMap.AddUnchecked(key, Obj::ToInt32(v, path));
        }
    }
    if (const Json* d = o.Find("doiHinh")) {
        Obj f(*d, "/doiHinh", {"quanIDs", "quanSlots"});
        f.Array("quanIDs", out.doiHinh.quanIDs, Obj::ToItem);
        f.Array("quanSlots", out.doiHinh.quanSlots, [](const Json& e, const std::string& path) {
            Obj c(e, path, {"x", "y"});
            int2 cell;
            c.Int("x", cell.x);
            c.Int("y", cell.y);
            return cell;
        });
        if (out.doiHinh.quanIDs.size() != out.doiHinh.quanSlots.size())
            Fail("/doiHinh", "quanIDs and quanSlots must have the same length");
    }
    o.Int("sessionCount", out.sessionCount);
    o.Array("completedTutID", out.completedTutID, Obj::ToInt32);
    o.Int("_goldBuyMeele", out._goldBuyMeele);
    o.Int("_goldBuyRange", out._goldBuyRange);
    o.Int("_mapIndex", out._mapIndex);
    o.Int("_spriteBossIndex", out._spriteBossIndex);
    o.Int("thuaSlotRangeAds", out.thuaSlotRangeAds);
    o.Int("thuaSlotMeeleAds", out.thuaSlotMeeleAds);
    o.Bool("isWatchAdsBuyUnit", out.isWatchAdsBuyUnit);
    o.Item("_usingSkill", out._usingSkill);
    o.Array("skills", out.skills, [](const Json& e, const std::string& path) {
        Obj s(e, path,
              {"id", "unlocked", "oneTimeUnlock", "skillNext", "adsWatched", "currentLevel",
               "goldUpgrade"});
        UserSkill r;
        s.Item("id", r.id);
        s.Bool("unlocked", r.unlocked);
        s.Bool("oneTimeUnlock", r.oneTimeUnlock);
        s.Int("skillNext", r.skillNext);
        s.Int("adsWatched", r.adsWatched);
        s.Int("currentLevel", r.currentLevel);
        s.Int("goldUpgrade", r.goldUpgrade);
        return r;
    });
    o.Int("nextSkill", out.nextSkill);
    o.Bool("isOpenPopupCard", out.isOpenPopupCard);
    o.Array("listWaitingUnits", out.listWaitingUnits, Obj::ToItem);
    o.Bool("isWinChallengeMode", out.isWinChallengeMode);
    o.Bool("isInTutMap", out.isInTutMap);
}

void RecordJson::FromJson(const Json& j, ScheduleTaskList& out) {
    Obj::ReadArray(j, "", out, [](const Json& e, const std::string& path) {
        Obj t(e, path, {"id", "startTime", "started", "usedPeriodCount", "onlineSeconds"});
        ScheduleTask r;
        if (const Json* id = t.Find("id")) r.id = ToSchedule(*id, t.Path("id"));
        t.Long("startTime", r.startTime);
        t.Bool("started", r.started);
        t.Int("usedPeriodCount", r.usedPeriodCount);
        t.Double("onlineSeconds", r.onlineSeconds);
        return r;
    });
}

void RecordJson::FromJson(const Json& j, CollectionData& out) {
    out = CollectionData();
    Obj o(j, "", {"userCollections"});
    o.Array("userCollections", out.userCollections, [](const Json& e, const std::string& path) {
        Obj c(e, path, {"id", "isClaimed"});
        UserCollection r;
        c.Item("id", r.id);
        c.Bool("isClaimed", r.isClaimed);
        return r;
    });
}

void RecordJson::FromJson(const Json& j, DailyRewardPersistentData& out) {
    out = DailyRewardPersistentData();
    Obj o(j, "", {"OpenPopupDay", "ClaimFirstReward", "Day"});
    o.Int("OpenPopupDay", out.OpenPopupDay);
    o.Bool("ClaimFirstReward", out.ClaimFirstReward);
    o.Int("Day", out.Day);
}

void RecordJson::FromJson(const Json& j, UserShopData& out) {
    out = UserShopData();
    Obj o(j, "", {"adsWatchToday", "listMapItems", "usingMap", "isUserSelect"});
    o.Int("adsWatchToday", out.adsWatchToday);
    o.Array("listMapItems", out.listMapItems, [](const Json& e, const std::string& path) {
        Obj m(e, path, {"mapID", "isUnlock", "oneTimeUnlock"});
        UserMapItem r;
        m.Item("mapID", r.mapID);
        m.Bool("isUnlock", r.isUnlock);
        m.Bool("oneTimeUnlock", r.oneTimeUnlock);
        return r;
    });
    o.Item("usingMap", out.usingMap);
    o.Bool("isUserSelect", out.isUserSelect);
}

void RecordJson::FromJson(const Json& j, UserSpinTalent& out) {
    out = UserSpinTalent();
    Obj o(j, "", {"spinCount", "spinFree"});
    o.Int("spinCount", out.spinCount);
    o.Bool("spinFree", out.spinFree);
}

// ---- files ----

namespace {
template <class T>
Json DumpAs(std::span<const std::uint8_t> bytes) {
    return RecordJson::ToJson(RecordCodec::Decode<T>(bytes));
}
template <class T>
std::vector<std::uint8_t> WriteAs(const Json& j) {
    T r{};
    RecordJson::FromJson(j, r);
    return RecordCodec::Encode(r);
}
}  // namespace

bool RecordJson::IsTypeName(std::string_view type) {
    return type == "UserData" || type == "ScheduleTask" || type == "CollectionData" ||
           type == "DailyRewardPersistentData" || type == "UserShopData" ||
           type == "UserSpinTalent";
}

Json RecordJson::DumpFile(std::span<const std::uint8_t> bytes, std::string* typeName) {
    const std::string root = RecordCodec::RootClassName(bytes);
    std::string type = root;
    if (root == nrbf::DotNet::listName(
                    nrbf::TypeRef::classType("ScheduleTask", std::string(RecordCodec::kLibrary))))
        type = "ScheduleTask";
    if (typeName) *typeName = type;
    if (type == "UserData") return DumpAs<UserData>(bytes);
    if (type == "ScheduleTask") return DumpAs<ScheduleTaskList>(bytes);
    if (type == "CollectionData") return DumpAs<CollectionData>(bytes);
    if (type == "DailyRewardPersistentData") return DumpAs<DailyRewardPersistentData>(bytes);
    if (type == "UserShopData") return DumpAs<UserShopData>(bytes);
    if (type == "UserSpinTalent") return DumpAs<UserSpinTalent>(bytes);
    throw RecordTypeMismatch("save record",
                             root.empty() ? "stream without a class object at its root" : root);
}

std::vector<std::uint8_t> RecordJson::WriteFile(std::string_view type, const Json& j) {
    if (type == "UserData") return WriteAs<UserData>(j);
    if (type == "ScheduleTask") return WriteAs<ScheduleTaskList>(j);
    if (type == "CollectionData") return WriteAs<CollectionData>(j);
    if (type == "DailyRewardPersistentData") return WriteAs<DailyRewardPersistentData>(j);
    if (type == "UserShopData") return WriteAs<UserShopData>(j);
    if (type == "UserSpinTalent") return WriteAs<UserSpinTalent>(j);
    throw RecordJsonError(
        "unknown record type \"" + std::string(type) +
        "\" (one of UserData, ScheduleTask, CollectionData, DailyRewardPersistentData, "
        "UserShopData, UserSpinTalent)");
}

}  // namespace mf
