/*
 * Turns the saved records into object graphs of the binary serialization format and back. Types
 * holds the class names and member lists; a Builder adds objects by those lists and each ToGraph
 * makes the outermost one the root, while each FromGraph checks the root's class and lets a Parser
 * read the members by name. Writing is positional: values must come in the order of the member
 * list. Class metadata and learnt member positions are kept per thread, so later records skip most
 * name lookups and threads share only the constant type tables.
 */
#include "player/RecordCodec.h"

#include <algorithm>
#include <array>

#include "nrbf/DotNet.h"
#include "nrbf/FormatError.h"

namespace mf {

using nrbf::DotNet;
using nrbf::Graph;
using nrbf::PrimitiveType;
using nrbf::TypeRef;
using nrbf::Value;
using Members = std::vector<std::pair<std::string, TypeRef>>;
using ClassInfoPtrSlot = nrbf::ClassInfoPtr;

// Each thread has one graph for encoding and one for decoding, so the two uses do not overwrite
// each other. A second caller with the same `which` on the same thread gets the same graph, so
// finish with its contents first.
nrbf::Graph& RecordCodec::ScratchGraph(Scratch which) {
    thread_local nrbf::Graph graphs[2];
    return graphs[which == Scratch::Encode ? 0 : 1];
}

// The message names both classes, and found_ keeps the class that was met on its own, so it need
// not be picked out of the text.
RecordTypeMismatch::RecordTypeMismatch(const std::string& wanted, const std::string& found)
    : std::runtime_error("the file holds a " + found + ", not a " + wanted), found_(found) {}

namespace {

const std::string& Lib() {
    static const std::string lib(RecordCodec::kLibrary);
    return lib;
}

// The types and member lists of the records, built once.
struct Types {
    // The type references must stay above the member lists: fields are initialised in declaration
    // order, and the lists below copy these.
    TypeRef i32 = TypeRef::of(PrimitiveType::Int32);
    TypeRef i64 = TypeRef::of(PrimitiveType::Int64);
    TypeRef boolean = TypeRef::of(PrimitiveType::Boolean);
    TypeRef f64 = TypeRef::of(PrimitiveType::Double);
    TypeRef itemID = TypeRef::enumType("ItemID", Lib());
    TypeRef scheduleID = TypeRef::enumType("ScheduleID", Lib());
    TypeRef int2 = TypeRef::structType("int2", Lib());
    TypeRef doiHinh = TypeRef::classType("DoiHinh", Lib());
    TypeRef userHero = TypeRef::classType("UserHero", Lib());
    TypeRef userSkill = TypeRef::classType("UserSkill", Lib());
    TypeRef userData = TypeRef::classType("UserData", Lib());
    TypeRef scheduleTask = TypeRef::classType("ScheduleTask", Lib());
    TypeRef userCollection = TypeRef::classType("UserCollection", Lib());
    TypeRef collectionData = TypeRef::classType("CollectionData", Lib());
    TypeRef daily = TypeRef::classType("DailyRewardPersistentData", Lib());
    TypeRef userMapItem = TypeRef::classType("UserMapItem", Lib());
    TypeRef userShopData = TypeRef::classType("UserShopData", Lib());
    TypeRef userSpinTalent = TypeRef::classType("UserSpinTalent", Lib());

    // Each member list fixes the order in which the Builder has to pass the values of that class.
    // The names go into the stream and are what the Parser looks up, so renaming one here alone
    // makes the record unreadable.
    Members int2Members{{"x", i32}, {"y", i32}};
    Members doiHinhMembers{{"quanIDs", DotNet::listType(itemID)},
                           {"quanSlots", DotNet::listType(int2)}};
    // Hero() passes its seven values in this order.
    Members heroMembers{
        {"id", itemID},       {"unlocked", boolean}, {"videoUnlock", i32},      {"level", i32},
        {"curMaxLevel", i32}, {"upStarCount", i32},  {"enemyLevelUpCount", i32}};
    Members skillMembers{{"id", itemID},      {"unlocked", boolean}, {"oneTimeUnlock", boolean},
                         {"skillNext", i32},  {"adsWatched", i32},   {"currentLevel", i32},
                         {"goldUpgrade", i32}};
    // These 24 entries pair one to one with the push_back calls in UserDataRoot(). A new member
    // needs an entry here, a push_back at the same place there, and a name and a read in
    // FromGraph.
    Members userDataMembers{
        {"items", DotNet::dictionaryType(itemID, i32)},
        {"heroes", DotNet::listType(userHero)},
        {"heroIDs", DotNet::listType(itemID)},
        {"tutCompleted", boolean},
        {"usingHero", itemID},
        {"map", i32},
        {"winCountMap", DotNet::dictionaryType(i32, i32)},
        {"doiHinh", doiHinh},
        {"sessionCount", i32},
        {"completedTutID", DotNet::listType(i32)},
        {"_goldBuyMeele", i32},
        {"_goldBuyRange", i32},
        {"_mapIndex", i32},
        {"_spriteBossIndex", i32},
        {"thuaSlotRangeAds", i32},
        {"thuaSlotMeeleAds", i32},
        {"isWatchAdsBuyUnit", boolean},
        {"_usingSkill", itemID},
        {"skills", DotNet::listType(userSkill)},
        {"nextSkill", i32},
        {"isOpenPopupCard", boolean},
        {"listWaitingUnits", DotNet::listType(itemID)},
        {"isWinChallengeMode", boolean},
        {"isInTutMap", boolean},
    };
    // The one record here with a 64-bit integer and a double; the others hold 32-bit integers,
    // flags, identifiers and containers.
    Members scheduleMembers{{"id", scheduleID},
                            {"startTime", i64},
                            {"started", boolean},
                            {"usedPeriodCount", i32},
                            {"onlineSeconds", f64}};
    Members collectionMembers{{"id", itemID}, {"isClaimed", boolean}};
    Members collectionDataMembers{{"userCollections", DotNet::listType(userCollection)}};
    Members dailyMembers{{"OpenPopupDay", i32}, {"ClaimFirstReward", boolean}, {"Day", i32}};
    Members mapItemMembers{{"mapID", itemID}, {"isUnlock", boolean}, {"oneTimeUnlock", boolean}};
    Members shopMembers{{"adsWatchToday", i32},
                        {"listMapItems", DotNet::listType(userMapItem)},
                        {"usingMap", itemID},
                        {"isUserSelect", boolean}};
    Members spinMembers{{"spinCount", i32}, {"spinFree", boolean}};
};

const Types& T() {
    // Built on the first call and constant afterwards, so all threads can read the same tables
    // without a lock.
    static const Types types;
    return types;
}

// The records' class metadata, made once per thread and shared by every graph built on it.
DotNet::Metadata& SharedMetadata() {
    // Being per thread, the metadata needs no lock. It outlives the single Builder, which is what
    // lets the class pointers in Slots be used again for the next graph.
    thread_local DotNet::Metadata metadata;
    return metadata;
}

// Builds one graph.
class Builder {
public:
    // The graph is held by the caller and has to outlive the Builder.
    explicit Builder(Graph& g) : net_(g, &SharedMetadata()) {}

    Value Item(ItemID id) {
        // Each call adds an object of its own, even for an identifier already written: a list with
        // the same ItemID twice refers to two objects. Only the class metadata is shared.
        if (!itemInfo_) itemInfo_ = net_.enumInfo(T().itemID);
        return net_.graph().addObject(itemInfo_, {Value::int32(ToInt(id))});
    }
    // An object of a record class; `slot` keeps the class's metadata after its first use, so
    // the many heroes, skills and cells of a record skip the lookup by name.
    Value Object(ClassInfoPtrSlot& slot, const TypeRef& type, const Members& members,
                 std::initializer_list<Value> values) {
        // The first call decides what the slot stands for, and `type` and `members` are ignored
        // from then on. A slot must therefore serve one class only; sharing it between two would
        // write the second under the first one's name.
        if (!slot) slot = net_.classInfo(type, members);
        return net_.graph().addObject(slot, values);
    }
    static Value I32(std::int32_t v) { return Value::int32(v); }
    static Value Bool(bool v) { return Value::boolean(v); }

    template <class Seq, class Fn>
    Value List(const TypeRef& element, const Seq& seq, Fn&& each, Value padding = Value()) {
        // The elements are built in sequence order, and the objects they need enter the graph
        // before the list that refers to them.
        std::vector<Value> items;
        // Room for the list's whole capacity, which the list pads its array to.
        items.reserve(std::max(seq.size(), static_cast<std::size_t>(DotNet::listCapacityAfterAdds(
                                               static_cast<std::int32_t>(seq.size())))));
        for (const auto& x : seq) items.push_back(each(x));
        // `padding` is what fills the array's unused slots. The default Value suits lists of
        // references and plain integers here; the cell list passes a real object instead.
        return net_.list(element, std::move(items), padding);
    }
    Value ItemList(const std::vector<ItemID>& ids) {
        return List(T().itemID, ids, [&](ItemID id) { return Item(id); });
    }

    Value Int2(const int2& c) {
        return Object(int2Info_, T().int2, T().int2Members, {I32(c.x), I32(c.y)});
    }

    Value Formation(const DoiHinh& d) {
        // The identifiers go into the graph before the cells, and both before the formation object
        // that refers to them.
        Value ids = ItemList(d.quanIDs);
        // The unused slots of the list's array hold default cells.
        const auto n = static_cast<std::int32_t>(d.quanSlots.size());
        // The default cell is made only when the array will have spare slots, so a list that
        // exactly fills its capacity adds no extra object. One cell object serves for all spare
        // slots, and it enters the graph before the real cells.
        const Value padding = DotNet::listCapacityAfterAdds(n) > n ? Int2(int2()) : Value();
        Value slots = List(
            T().int2, d.quanSlots, [&](const int2& c) { return Int2(c); }, padding);
        return Object(slots_.doiHinh, T().doiHinh, T().doiHinhMembers, {ids, slots});
    }

    Value Hero(const UserHero& h) {
        // The braces evaluate from left to right, so the identifier's object is added first and
        // the hero's own object last.
        return Object(heroInfo_, T().userHero, T().heroMembers,
                      {Item(h.id), Bool(h.unlocked), I32(h.videoUnlock), I32(h.level),
                       I32(h.curMaxLevel), I32(h.upStarCount), I32(h.enemyLevelUpCount)});
    }

    Value Skill(const UserSkill& s) {
        // Order of skillMembers. Two neighbouring flags or integers swapped here would still
        // encode without an error, under each other's names.
        return Object(skillInfo_, T().userSkill, T().skillMembers,
                      {Item(s.id), Bool(s.unlocked), Bool(s.oneTimeUnlock), I32(s.skillNext),
                       I32(s.adsWatched), I32(s.currentLevel), I32(s.goldUpgrade)});
    }

    Value UserDataRoot(const UserData& d) {
        // Entries are collected in the dictionary's insertion order, which is how that order
        // reaches the file.
        std::vector<std::pair<Value, Value>> items;
        items.reserve(d.items.size());
        for (const auto& [k, v] : d.items) items.emplace_back(Item(k), I32(v));
        std::vector<std::pair<Value, Value>> wins;
        for (const auto& [k, v] : d.winCountMap) wins.emplace_back(I32(k), I32(v));
        std::vector<Value> m;
        // One value per entry of userDataMembers, in the same order. Nothing here compares the
        // types: with the pushes of _goldBuyMeele and _goldBuyRange exchanged, each would be
        // stored as the other.
        m.reserve(24);
        m.push_back(net_.dictionary(T().itemID, T().i32, std::move(items)));
        m.push_back(List(T().userHero, d.heroes, [&](const UserHero& h) { return Hero(h); }));
        m.push_back(ItemList(d.heroIDs));
        m.push_back(Bool(d.tutCompleted));
        m.push_back(Item(d.usingHero));
        m.push_back(I32(d.map));
        m.push_back(net_.dictionary(T().i32, T().i32, std::move(wins)));
        // An object of its own, so the record holds a reference to it here rather than the two
        // lists.
        m.push_back(Formation(d.doiHinh));
        m.push_back(I32(d.sessionCount));
        // Plain integers are stored in the list directly, so unlike the identifier lists this adds
        // no object per element.
        m.push_back(List(T().i32, d.completedTutID, [](std::int32_t v) { return I32(v); }));
        m.push_back(I32(d._goldBuyMeele));
        m.push_back(I32(d._goldBuyRange));
        m.push_back(I32(d._mapIndex));
        m.push_back(I32(d._spriteBossIndex));
        m.push_back(I32(d.thuaSlotRangeAds));
        m.push_back(I32(d.thuaSlotMeeleAds));
        m.push_back(Bool(d.isWatchAdsBuyUnit));
        m.push_back(Item(d._usingSkill));
        m.push_back(List(T().userSkill, d.skills, [&](const UserSkill& s) { return Skill(s); }));
        m.push_back(I32(d.nextSkill));
        m.push_back(Bool(d.isOpenPopupCard));
        m.push_back(ItemList(d.listWaitingUnits));
        m.push_back(Bool(d.isWinChallengeMode));
        m.push_back(Bool(d.isInTutMap));
        // Done by hand instead of through Object(), which takes an initializer list, so that the
        // vector can be moved into the graph.
        if (!slots_.userData) slots_.userData = net_.classInfo(T().userData, T().userDataMembers);
        return net_.graph().addObject(slots_.userData, std::move(m));
    }

    // For the smaller records, which make their objects through DotNet with the type and member
    // list and have no slot of their own.
    DotNet& net() { return net_; }

private:
    // The metadata is the thread's shared one, so what a builder looked up serves the next.
    struct Slots {
        // These pointers come from SharedMetadata(), so both have to live per thread; a slot
        // filled from one thread's metadata must not be used with another's.
        ClassInfoPtrSlot item, int2, hero, skill, doiHinh, userData;
    };
    static Slots& LocalSlots() {
        thread_local Slots slots;
        return slots;
    }

    DotNet net_;
    // Must stay above the four references below, which bind to its fields during construction.
    Slots& slots_ = LocalSlots();
    ClassInfoPtrSlot& itemInfo_ = slots_.item;
    ClassInfoPtrSlot& int2Info_ = slots_.int2;
    ClassInfoPtrSlot& heroInfo_ = slots_.hero;
    ClassInfoPtrSlot& skillInfo_ = slots_.skill;
};

// The members of one record class by position: the names are looked up once per class
// metadata (the many heroes of a record share one, and the reader hands the same metadata to
// the next read of the same classes), and an object of another class is refused with the names
// of both. The metadata is held, so a match by address is always the same metadata.
template <std::size_t N>
class Layout {
public:
    // The names are kept as views, not copied, so they must refer to text that outlives the
    // layout, as the string literals used here do.
    Layout(std::string_view cls, std::array<std::string_view, N> names)
        : class_(cls), names_(names) {}

    // The object `v` refers to, checked to be of the class and to have every member.
    const nrbf::Node& Of(const Graph& g, Value v) {
        const nrbf::Node& n = g.object(v);
        // A new layout has a null info_, so its first object is always learnt. The size test
        // catches an object that shares the known class but carries too few values; Learn() then
        // refuses it instead of letting an index run past the end.
        if (n.classInfo != info_ || n.values.size() < size_) Learn(n);
        return n;
    }
    const Value& operator()(const nrbf::Node& n, std::size_t k) const {
        // Not range-checked: `n` must come from Of() on this layout, with no object of different
        // metadata passed to Of() in between, since index_ describes the last class learnt. `k` is
        // the place in the name list, not in the stream.
        return n.values[index_[k]];
    }

private:
    // Nothing is kept unless every member is found (what was learnt before stays good).
    void Learn(const nrbf::Node& n) {
        // Compared only when new metadata is met; as long as the address matches, the name is
        // known to match too.
        if (n.className() != class_)
            throw nrbf::FormatError("expected an object of class '" + std::string(class_) +
                                    "', found '" + n.className() + "'");
        std::array<std::size_t, N> index{};
        std::size_t size = 0;
        for (std::size_t k = 0; k < N; ++k) {
            // Looking up by name lets the stream hold the members in any order, and with extra
            // ones between them. For names x, y and a class that lists y, x, the index becomes {1,
            // 0}.
            const int i = n.classInfo->indexOf(names_[k]);
            if (i < 0 || static_cast<std::size_t>(i) >= n.values.size())
                throw nrbf::FormatError("class '" + n.className() + "' has no member '" +
                                        std::string(names_[k]) + "'");
            index[k] = static_cast<std::size_t>(i);
            // The highest position used plus one: members found at 0, 3 and 1 need an object of at
            // least 4 values.
            size = std::max(size, index[k] + 1);
        }
        index_ = index;
        info_ = n.classInfo;
        size_ = size;
    }

    std::string_view class_;
    std::array<std::string_view, N> names_;
    nrbf::ClassInfoPtr info_;
    std::size_t size_ = 0;  // values an object needs for every member
    std::array<std::size_t, N> index_{};
};

// Reads one graph.
class Parser {
public:
    explicit Parser(const Graph& g) : g_(g) {}

    // The root object, checked to be of class `name`.
    const nrbf::Node& Root(std::string_view name) const {
        // A root that is no reference is a format error, while an array, a string or an object of
        // another class is reported as a RecordTypeMismatch. Callers can so tell a malformed
        // stream from one that holds something else.
        if (!g_.root.isRef()) throw nrbf::FormatError("the stream's root is not an object");
        const nrbf::Node& n = g_.node(g_.root);
        if (!n.isObject())
            throw RecordTypeMismatch(std::string(name), n.isArray() ? "array" : "string");
        if (n.className() != name) throw RecordTypeMismatch(std::string(name), n.className());
        return n;
    }

    static const Value& At(const nrbf::Node& n, std::string_view member) { return n.at(member); }

    const nrbf::Node& Object(Value v, std::string_view cls) const { return g_.object(v, cls); }

    // An enumeration value: its object's value__ (any enumeration class, as the platform's
    // reader takes an ItemID by its value), or a plain integer.
    ItemID Item(Value v) {
        // The short path handles the usual case, an object whose value__ is an Int32, without a
        // name lookup per identifier. Everything else falls through to DotNet::readEnum at the
        // end.
        if (v.isRef()) {
            const nrbf::Node& n = g_.object(v);
            // The position is tested against this object too, because the metadata may match while
            // the object has fewer values than the one it was learnt from.
            if (n.classInfo != enumInfo_ || enumIndex_ >= n.values.size()) {
                const int i = n.classInfo ? n.classInfo->indexOf("value__") : -1;
                // Leaves the remembered class as it was, so one odd object does not spoil the
                // short path for those after it.
                if (i < 0 || static_cast<std::size_t>(i) >= n.values.size())
                    return static_cast<ItemID>(static_cast<std::int32_t>(DotNet::readEnum(g_, v)));
                // The class and the position belong together; changing one without the other would
                // read the wrong member of the next identifier.
                enumInfo_ = n.classInfo;
                enumIndex_ = static_cast<std::size_t>(i);
            }
            const Value& inner = n.values[enumIndex_];
            // A value__ of another width is left to readEnum, whose result is then narrowed to 32
            // bits.
            if (inner.isPrimitive() && inner.primitiveType() == nrbf::PrimitiveType::Int32)
                return static_cast<ItemID>(inner.asInt32());
        }
        return static_cast<ItemID>(static_cast<std::int32_t>(DotNet::readEnum(g_, v)));
    }

    template <class Out, class Fn>
    void List(Value v, std::vector<Out>& out, Fn&& each) const {
        // Cleared before the null test, so a null list reads as an empty one and nothing of the
        // former contents stays.
        out.clear();
        if (v.isNull()) return;
        nrbf::ListView view = DotNet::readList(g_, v);
        out.reserve(view.items.size());
        // Elements keep their stream order. If `each` throws, `out` holds the elements read up to
        // then.
        for (const Value& x : view.items) out.push_back(each(x));
    }

    void ItemList(Value v, std::vector<ItemID>& out) {
        List(v, out, [&](Value x) { return Item(x); });
    }

    int2 Int2(Value v) {
        // Cells go through a learnt layout because a formation has one per unit.
        const nrbf::Node& n = int2_.Of(g_, v);
        return int2(int2_(n, 0).asInt32(), int2_(n, 1).asInt32());
    }

    void Formation(Value v, DoiHinh& out) {
        // A null formation reads as one with two empty lists.
        out = DoiHinh();
        if (v.isNull()) return;
        // A record has a single formation, so its members are found by name each time instead of
        // through a layout.
        const nrbf::Node& n = Object(v, "DoiHinh");
        ItemList(n.at("quanIDs"), out.quanIDs);
        List(n.at("quanSlots"), out.quanSlots, [&](Value x) { return Int2(x); });
    }

    UserHero Hero(Value v) {
        // The numbers below are places in the name list of Known::hero, so that list and these
        // reads must change together.
        const nrbf::Node& n = hero_.Of(g_, v);
        UserHero h;
        h.id = Item(hero_(n, 0));
        h.unlocked = hero_(n, 1).asBool();
        h.videoUnlock = hero_(n, 2).asInt32();
        h.level = hero_(n, 3).asInt32();
        h.curMaxLevel = hero_(n, 4).asInt32();
        h.upStarCount = hero_(n, 5).asInt32();
        h.enemyLevelUpCount = hero_(n, 6).asInt32();
        return h;
    }

    UserSkill Skill(Value v) {
        // The numbers follow the name list of Known::skill in the same way.
        const nrbf::Node& n = skill_.Of(g_, v);
        UserSkill s;
        s.id = Item(skill_(n, 0));
        s.unlocked = skill_(n, 1).asBool();
        s.oneTimeUnlock = skill_(n, 2).asBool();
        s.skillNext = skill_(n, 3).asInt32();
        s.adsWatched = skill_(n, 4).asInt32();
        s.currentLevel = skill_(n, 5).asInt32();
        s.goldUpgrade = skill_(n, 6).asInt32();
        return s;
    }

    template <class K, class V, class KF, class VF>
    void Dictionary(Value v, OrderedDict<K, V>& out, KF&& key, VF&& value) const {
        // As with lists, null gives an empty dictionary.
        out.clear();
        if (v.isNull()) return;
        nrbf::DictionaryView view = DotNet::readDictionary(g_, v);
        out.reserve(view.entries.size());
        for (const auto& [k, x] : view.entries) {
            K kk = key(k);
            // This test is what allows AddUnchecked below, which would store a second entry for
            // the key. It searches linearly, so a dictionary of 40 entries takes at most 40 * 39 /
            // 2 = 780 key comparisons.
            if (out.ContainsKey(kk)) throw nrbf::FormatError("a dictionary holds one key twice");
            out.AddUnchecked(kk, value(x));
        }
    }

    const Graph& graph() const { return g_; }

private:
    // What the parsers of this thread learnt of the classes they met.
    struct Known {
        // Holding the pointer keeps the metadata alive between reads, so its address cannot be
        // reused by another class and match by accident.
        nrbf::ClassInfoPtr enumInfo;
        std::size_t enumIndex = 0;
        // The order of the names sets the position numbers used in Int2(), Hero() and Skill(); it
        // need not be the order in the stream.
        Layout<2> int2{"int2", {"x", "y"}};
        Layout<7> hero{"UserHero",
                       {"id", "unlocked", "videoUnlock", "level", "curMaxLevel", "upStarCount",
                        "enemyLevelUpCount"}};
        Layout<7> skill{"UserSkill",
                        {"id", "unlocked", "oneTimeUnlock", "skillNext", "adsWatched",
                         "currentLevel", "goldUpgrade"}};
    };
    static Known& Local() {
        thread_local Known known;
        return known;
    }

    // Only a reference: the graph must outlive the parser and the nodes it hands out.
    const Graph& g_;
    // Must stay above the references below, which bind to its fields.
    Known& known_ = Local();
    nrbf::ClassInfoPtr& enumInfo_ = known_.enumInfo;
    std::size_t& enumIndex_ = known_.enumIndex;
    Layout<2>& int2_ = known_.int2;
    Layout<7>& hero_ = known_.hero;
    Layout<7>& skill_ = known_.skill;
};

}  // namespace

void RecordCodec::ToGraph(const UserData& r, Graph& g) {
    Builder b(g);
    // The root is set last, when every object it refers to is already in the graph.
    g.root = b.UserDataRoot(r);
}

void RecordCodec::ToGraph(const ScheduleTaskList& r, Graph& g) {
    Builder b(g);
    // This record is the list itself, with no class around it, so the root is a generic list and
    // FromGraph has to check for a list's class name.
    g.root = b.List(T().scheduleTask, r, [&](const ScheduleTask& t) {
        // The task's identifier is a ScheduleID object, not an ItemID, so it is made with
        // enumValue instead of Item().
        return b.net().object(T().scheduleTask, T().scheduleMembers,
                              {b.net().enumValue(T().scheduleID, static_cast<std::int32_t>(t.id)),
                               Value::int64(t.startTime), Value::boolean(t.started),
                               Value::int32(t.usedPeriodCount), Value::float64(t.onlineSeconds)});
    });
}

void RecordCodec::ToGraph(const CollectionData& r, Graph& g) {
    Builder b(g);
    // Built first because the root object below needs the reference to it.
    Value list = b.List(T().userCollection, r.userCollections, [&](const UserCollection& c) {
        return b.net().object(T().userCollection, T().collectionMembers,
                              {b.Item(c.id), Value::boolean(c.isClaimed)});
    });
    g.root = b.net().object(T().collectionData, T().collectionDataMembers, {list});
}

void RecordCodec::ToGraph(const DailyRewardPersistentData& r, Graph& g) {
    Builder b(g);
    // A flat record: its values are stored in the root itself, in the order of dailyMembers.
    g.root = b.net().object(
        T().daily, T().dailyMembers,
        {Value::int32(r.OpenPopupDay), Value::boolean(r.ClaimFirstReward), Value::int32(r.Day)});
}

void RecordCodec::ToGraph(const UserShopData& r, Graph& g) {
    Builder b(g);
    // The maps keep their order in the record. Each one adds an identifier object and then its own
    // object.
    Value list = b.List(T().userMapItem, r.listMapItems, [&](const UserMapItem& m) {
        return b.net().object(
            T().userMapItem, T().mapItemMembers,
            {b.Item(m.mapID), Value::boolean(m.isUnlock), Value::boolean(m.oneTimeUnlock)});
    });
    // The list stands second, as in shopMembers, though it was built before the other values.
    g.root = b.net().object(
        T().userShopData, T().shopMembers,
        {Value::int32(r.adsWatchToday), list, b.Item(r.usingMap), Value::boolean(r.isUserSelect)});
}

void RecordCodec::ToGraph(const UserSpinTalent& r, Graph& g) {
    Builder b(g);
    g.root = b.net().object(T().userSpinTalent, T().spinMembers,
                            {Value::int32(r.spinCount), Value::boolean(r.spinFree)});
}

void RecordCodec::FromGraph(const Graph& g, UserData& out) {
    Parser p(g);
    // Called for its check alone. Without it another record's file would fail in the layout below
    // with a plain FormatError, not a RecordTypeMismatch.
    p.Root("UserData");
    // Kept per thread, so reading another record with the same metadata looks up none of the 24
    // names again. The position numbers below count through this list: 0 is items, 23 is
    // isInTutMap.
    thread_local Layout<24> m{"UserData",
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
                               "isInTutMap"}};
    const nrbf::Node& n = m.Of(g, g.root);
    // Reset only after the root's class and all its members were found, so a failure up to here
    // leaves `out` untouched. A later one, such as a hero of the wrong class or a repeated key,
    // leaves it partly filled; use `out` only if the call returns.
    out = UserData();
    p.Dictionary(
        m(n, 0), out.items, [&](Value k) { return p.Item(k); },
        [](Value v) { return v.asInt32(); });
    p.List(m(n, 1), out.heroes, [&](Value v) { return p.Hero(v); });
    p.ItemList(m(n, 2), out.heroIDs);
    out.tutCompleted = m(n, 3).asBool();
    out.usingHero = p.Item(m(n, 4));
    out.map = m(n, 5).asInt32();
    // The keys are plain integers here, so they are read directly and not through Item().
    p.Dictionary(
        m(n, 6), out.winCountMap, [](Value k) { return k.asInt32(); },
        [](Value v) { return v.asInt32(); });
    // Replaces the whole formation, both lists included.
    p.Formation(m(n, 7), out.doiHinh);
    out.sessionCount = m(n, 8).asInt32();
    p.List(m(n, 9), out.completedTutID, [](Value v) { return v.asInt32(); });
    out._goldBuyMeele = m(n, 10).asInt32();
    out._goldBuyRange = m(n, 11).asInt32();
    out._mapIndex = m(n, 12).asInt32();
    out._spriteBossIndex = m(n, 13).asInt32();
    out.thuaSlotRangeAds = m(n, 14).asInt32();
    out.thuaSlotMeeleAds = m(n, 15).asInt32();
    out.isWatchAdsBuyUnit = m(n, 16).asBool();
    out._usingSkill = p.Item(m(n, 17));
    p.List(m(n, 18), out.skills, [&](Value v) { return p.Skill(v); });
    out.nextSkill = m(n, 19).asInt32();
    out.isOpenPopupCard = m(n, 20).asBool();
    p.ItemList(m(n, 21), out.listWaitingUnits);
    out.isWinChallengeMode = m(n, 22).asBool();
    out.isInTutMap = m(n, 23).asBool();
}

void RecordCodec::FromGraph(const Graph& g, ScheduleTaskList& out) {
    Parser p(g);
    if (!g.root.isRef()) throw nrbf::FormatError("the stream's root is not an object");
    const nrbf::Node& root = g.node(g.root);
    // The full generic name that the list class has in a stream; the error below gives a short
    // readable name instead.
    const std::string want = DotNet::listName(T().scheduleTask);
    if (!root.isObject() || root.className() != want)
        throw RecordTypeMismatch("list of ScheduleTask",
                                 root.isObject() ? root.className() : "array");
    // The element class is checked for every task, so a list of the right name that holds another
    // object is still refused. The members are looked up by name for each one.
    p.List(g.root, out, [&](Value v) {
        const nrbf::Node& n = p.Object(v, "ScheduleTask");
        ScheduleTask t;
        // Read through readEnum and narrowed to 32 bits, the width that ToGraph writes.
        t.id = static_cast<ScheduleID>(static_cast<std::int32_t>(DotNet::readEnum(g, n.at("id"))));
        t.startTime = n.at("startTime").asInt64();
        t.started = n.at("started").asBool();
        t.usedPeriodCount = n.at("usedPeriodCount").asInt32();
        t.onlineSeconds = n.at("onlineSeconds").asDouble();
        return t;
    });
}

void RecordCodec::FromGraph(const Graph& g, CollectionData& out) {
    Parser p(g);
    const nrbf::Node& n = p.Root("CollectionData");
    // The root's class has been checked by now, so a file of another record does not wipe `out`.
    out = CollectionData();
    p.List(n.at("userCollections"), out.userCollections, [&](Value v) {
        const nrbf::Node& c = p.Object(v, "UserCollection");
        // The constructor takes just the identifier; the claimed flag comes from the stream in the
        // next step.
        UserCollection u(p.Item(c.at("id")));
        u.isClaimed = c.at("isClaimed").asBool();
        return u;
    });
}

void RecordCodec::FromGraph(const Graph& g, DailyRewardPersistentData& out) {
    Parser p(g);
    const nrbf::Node& n = p.Root("DailyRewardPersistentData");
    // Nothing is reset first: the fields are overwritten one by one, and a failure on Day leaves
    // the first two already changed.
    out.OpenPopupDay = n.at("OpenPopupDay").asInt32();
    out.ClaimFirstReward = n.at("ClaimFirstReward").asBool();
    out.Day = n.at("Day").asInt32();
}

void RecordCodec::FromGraph(const Graph& g, UserShopData& out) {
    Parser p(g);
    const nrbf::Node& n = p.Root("UserShopData");
    out = UserShopData();
    out.adsWatchToday = n.at("adsWatchToday").asInt32();
    p.List(n.at("listMapItems"), out.listMapItems, [&](Value v) {
        const nrbf::Node& m = p.Object(v, "UserMapItem");
        // Built from its identifier, after which both flags are replaced by the stored ones.
        UserMapItem u(p.Item(m.at("mapID")));
        u.isUnlock = m.at("isUnlock").asBool();
        u.oneTimeUnlock = m.at("oneTimeUnlock").asBool();
        return u;
    });
    // Item() is not const, since it may update what the thread knows of the identifier class.
    out.usingMap = p.Item(n.at("usingMap"));
    out.isUserSelect = n.at("isUserSelect").asBool();
}

void RecordCodec::FromGraph(const Graph& g, UserSpinTalent& out) {
    Parser p(g);
    const nrbf::Node& n = p.Root("UserSpinTalent");
    // Two plain values, read by name, so their order in the stream does not matter.
    out.spinCount = n.at("spinCount").asInt32();
    out.spinFree = n.at("spinFree").asBool();
}

std::string RecordCodec::RootClassName(std::span<const std::uint8_t> bytes) {
    // Reads the whole stream into a graph of its own, leaving the thread's scratch graphs alone.
    // There is no catch here, so an error from the reader goes to the caller.
    Graph g = nrbf::Reader().read(bytes);
    if (!g.root.isRef()) return "";
    const nrbf::Node& n = g.node(g.root);
    // An array or string root gives an empty name, as does a root that is no reference. For a
    // schedule file the name is that of the generic list, not ScheduleTask.
    return n.isObject() ? n.className() : "";
}

}  // namespace mf
