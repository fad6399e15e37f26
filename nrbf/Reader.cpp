/*
 * Turns the bytes of one MS-NRBF stream into the nodes of a Graph, in a single forward pass that
 * throws FormatError at the first thing it cannot accept. Each read makes a Parser, whose run()
 * checks the header, takes top-level records until MessageEnd and then settles the references and
 * the root. Object ids become node ids through a table filled at an id's first mention, so a
 * reference may come before its object. Working buffers and class metadata are kept per thread,
 * and a budget limits how many value slots a stream may ask for.
 */
#include "nrbf/Reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>

#include "nrbf/FormatError.h"
#include "nrbf/RecordType.h"

namespace mf::nrbf {

namespace {

// A member's declared type as it stands in the stream.
struct TypeView {
    BinaryType binaryType = BinaryType::Object;
    // Set only for Primitive and PrimitiveArray; the other types leave it Null.
    PrimitiveType primitive = PrimitiveType::Null;
    // A view into the input bytes, copied into a MemberType by assign() before the read ends.
    std::string_view className;
    // Points at the name held in the parser's libraries_ map, whose elements stay put as more are
    // added. Null unless the type is Class.
    const std::string* library = nullptr;
};

// A class record of the stream being read.
struct ClassRecord {
    // info[0] is set as soon as the record is read. info[1] may stay null for a class the cache
    // does not keep, until readClass meets the first inline instance.
    ClassInfoPtr info[2];  // as read, and as a value type
    bool used[2];          // instances at the top level, and inline
};

// The reader's working storage, kept by each thread from one read to the next so a read of a
// stream like the last allocates next to nothing; what a large stream grew is given back.
struct ReadScratch {
    std::vector<NodeId> positive, negative;
    std::vector<std::uint8_t> defined;
    // Holds shared pointers to metadata, which is why trim() empties it at the end of a read while
    // the other buffers may keep their stale contents until the next clear().
    std::vector<ClassRecord> records;
    std::vector<std::uint32_t> classOf;
    std::vector<std::string_view> names;
    std::vector<TypeView> types;
    std::string key;
    // True while a Parser uses this scratch; acquire() tests it so that two live parsers on one
    // thread never share buffers.
    bool busy = false;

    // The id tables are refilled by the IdTable that uses them.
    void clear() {
        // clear() on these containers keeps their capacity, which is the point of the scratch: the
        // next read fills the same storage again. The views in names and types may point into the
        // input of an earlier read, so they are dropped here without being looked at.
        defined.clear();
        records.clear();
        classOf.clear();
        names.clear();
        types.clear();
        key.clear();
    }
    void trim() {
        // Counted in elements, not bytes: a buffer with room for more than 4096 of them is swapped
        // with an empty one, which frees it, and a smaller one is kept whole.
        constexpr std::size_t kKeep = 1 << 12;
        auto release = [](auto& v) {
            if (v.capacity() > kKeep) std::remove_reference_t<decltype(v)>().swap(v);
        };
        release(positive);
        release(negative);
        release(defined);
        release(records);
        release(classOf);
        release(names);
        release(types);
        release(key);
        records.clear();  // drops the metadata it holds
    }
};

// Object id -> node. Streams number their objects densely from 1 (value types from -1 down),
// so ids near zero live in two flat arrays, grown as ids come up to a bound set by the input;
// others go to a map.
class IdTable {
public:
    // Marks an id with no node yet. It cannot collide with a real node, since Graph::appendNode
    // hands out no id once the size reaches 0xFFFFFFFF.
    static constexpr NodeId kNone = 0xFFFFFFFF;

    // `dense` bounds the indexes the flat arrays may ever hold, so a stream cannot force a huge
    // array by naming one huge id. The parser passes size / 4 + 16: for 400 bytes that is 116, so
    // ids 1 to 115 and -1 to -115 are dense and the rest go to the map.
    IdTable(std::size_t dense, std::vector<NodeId>& positive, std::vector<NodeId>& negative)
        : limit_(dense), positive_(positive), negative_(negative) {
        // As far as the storage kept from earlier reads goes, in one fill.
        positive_.assign(std::min(limit_, positive_.capacity()), kNone);
        negative_.assign(std::min(limit_, negative_.capacity()), kNone);
    }

    // Looks an id up without creating anything; null means it has been neither defined nor
    // referred to. A non-null result may still be a node that is only referred to, so callers
    // check defined_ or classOf_ as well.
    const NodeId* find(std::int32_t id) const {
        if (id > 0 && static_cast<std::size_t>(id) < positive_.size()) {
            const NodeId& n = positive_[static_cast<std::size_t>(id)];
            return n != kNone ? &n : nullptr;
        }
        // INT32_MIN is kept out because negating it overflows; it is looked up in the map instead.
        if (id < 0 && id != INT32_MIN && static_cast<std::size_t>(-id) < negative_.size()) {
            const NodeId& n = negative_[static_cast<std::size_t>(-id)];
            return n != kNone ? &n : nullptr;
        }
        return findElsewhere(id);
    }

    // Finds or makes the entry for an id; a new one holds kNone and the caller must fill it. The
    // reference lasts only until the next slot() call, which may resize the flat array. Id 0 is
    // rejected by the callers before they get here.
    NodeId& slot(std::int32_t id) {
        if (id > 0 && static_cast<std::size_t>(id) < positive_.size())
            return positive_[static_cast<std::size_t>(id)];
        if (id < 0 && id != INT32_MIN && static_cast<std::size_t>(-id) < negative_.size())
            return negative_[static_cast<std::size_t>(-id)];
        return slotElsewhere(id);
    }

    // Some id whose node is not defined (for the error message).
    std::int32_t firstUndefined(const std::vector<std::uint8_t>& defined) const {
        // The vector index is the id itself, so the positive id nearest zero is reported first.
        // Entries still at kNone are skipped before defined is indexed with them.
        for (std::size_t i = 0; i < positive_.size(); ++i) {
            if (positive_[i] != kNone && !defined[positive_[i]])
                return static_cast<std::int32_t>(i);
        }
        for (std::size_t i = 0; i < negative_.size(); ++i) {
            if (negative_[i] != kNone && !defined[negative_[i]])
                return -static_cast<std::int32_t>(i);
        }
        for (const auto& [id, node] : sparse_) {
            if (!defined[node]) return id;
        }
        // Reached when no id is left undefined; run() asks only while pending_ is above zero.
        return 0;
    }

private:
    // The slow path: ids beyond the current size of the flat arrays, whether they are dense but
    // not grown to yet, or kept in the map. It never grows anything, so probing an unknown id
    // costs no memory.
    [[gnu::noinline]] const NodeId* findElsewhere(std::int32_t id) const {
        if (isDense(id)) {
            const std::vector<NodeId>& side = id > 0 ? positive_ : negative_;
            const std::size_t i = index(id);
            return i < side.size() && side[i] != kNone ? &side[i] : nullptr;
        }
        auto it = sparse_.find(id);
        return it == sparse_.end() ? nullptr : &it->second;
    }

    // Grows the flat arrays up to the bound, or goes to the map beyond it.
    [[gnu::noinline]] NodeId& slotElsewhere(std::int32_t id) {
        if (isDense(id)) {
            std::vector<NodeId>& side = id > 0 ? positive_ : negative_;
            const std::size_t i = index(id);
            // At least doubles, so ids arriving in order cost amortized constant time, but stops
            // at limit_. From an empty array, id 1 gives size 2, id 2 gives 4 and id 4 gives 8.
            // isDense() has checked that the index is below limit_, so the entry exists after the
            // resize.
            if (i >= side.size())
                side.resize(std::min(limit_, std::max(i + 1, 2 * side.size())), kNone);
            return side[i];
        }
        return sparse_.try_emplace(id, kNone).first->second;
    }

    // Decided by limit_ and not by the current size, so an id belongs to the same store for the
    // whole read. Otherwise an id put in the map early could be missed once the flat array grew
    // past it.
    bool isDense(std::int32_t id) const { return id != 0 && id != INT32_MIN && index(id) < limit_; }
    static std::size_t index(std::int32_t id) {
        return id > 0 ? static_cast<std::size_t>(id) : static_cast<std::size_t>(-id);
    }

    std::size_t limit_;
    // References to the thread's scratch, so the arrays outlive this table and the next read finds
    // their capacity.
    std::vector<NodeId>& positive_;
    std::vector<NodeId>& negative_;
    std::unordered_map<std::int32_t, NodeId> sparse_;
};

// The class metadata of the records read lately, by the bytes of their class records (with the
// names of the libraries they name): a program reads the same few classes again and again, so
// each is parsed and allocated once per thread, and graphs read one after another share it.
// Bounded by a rough count of the memory its entries hold: when full it starts over (graphs keep
// the metadata they hold), and a class too large for it is not kept.
class ClassCache {
public:
    struct Entry {
        ClassInfoPtr info[2];  // as read, and marked as a value type
    };

    static ClassCache& local() {
        // One cache per thread, so lookups and insertions need no lock. The metadata itself is
        // handed out as shared pointers and may outlive the cache entry.
        thread_local ClassCache cache;
        return cache;
    }

    const Entry* find(const std::string& key) const {
        auto it = entries_.find(key);
        return it == entries_.end() ? nullptr : &it->second;
    }

    // Roughly the memory an entry for this class holds.
    static std::size_t cost(const std::string& key, std::size_t members) {
        // Counts the member names and types twice because an entry holds two complete ClassInfo
        // copies, and adds a flat 512 bytes for the rest. Text longer than the string objects
        // themselves is counted only through the key.
        return key.size() + 2 * members * (sizeof(std::string) + sizeof(MemberType)) + 512;
    }
    static bool fits(std::size_t cost) { return cost <= kMaxEntryBytes; }

    // Call it only after find() has missed and fits() has agreed. The first keeps bytes_ from
    // counting a key twice; the second ensures that one entry, at most 64 KiB, fits within the 1
    // MiB bound once the cache has been emptied. The reference returned is good until a later
    // add() empties the map.
    const Entry& add(const std::string& key, ClassInfo info) {
        const std::size_t bytes = cost(key, info.memberNames.size());
        if (entries_.size() >= kMaxEntries || bytes_ + bytes > kMaxBytes) {
            // Everything goes at once, so there is no order of use to maintain. Graphs and
            // records_ hold their own shared pointers and are not affected.
            entries_.clear();
            bytes_ = 0;
        }
        bytes_ += bytes;
        Entry e;
        // The copy must be made before info is moved from below. The two forms differ only in
        // valueType.
        auto boxed = std::make_shared<ClassInfo>(info);
        boxed->valueType = true;
        info.valueType = false;
        e.info[0] = std::make_shared<const ClassInfo>(std::move(info));
        e.info[1] = std::move(boxed);
        return entries_.insert_or_assign(key, std::move(e)).first->second;
    }

private:
    static constexpr std::size_t kMaxEntries = 256;
    static constexpr std::size_t kMaxBytes = 1024 * 1024;
    static constexpr std::size_t kMaxEntryBytes = 64 * 1024;
    std::unordered_map<std::string, Entry> entries_;
    std::size_t bytes_ = 0;
};

// One Parser reads one stream. pos_ is the single cursor, never past the end of in_, and errors
// carry the offset where the offending item starts. Three sequences run in step: the graph's
// nodes, defined_ and classOf_ are all indexed by NodeId, which requires the graph to be empty
// when the parser is made.
class Parser {
public:
    // The initializers run in member declaration order: own_ first, then scratch_, which acquire()
    // may point into own_, and after it the references to the scratch's buffers. limits and the
    // input bytes are not copied and must outlive the parser.
    Parser(std::span<const std::uint8_t> in, const ReadLimits& limits, Graph& g)
        : scratch_(acquire(own_)),
          in_(in),
          limits_(limits),
          g_(g),
          objects_(in.size() / 4 + 16, scratch_.positive, scratch_.negative),
          defined_(scratch_.defined),
          records_(scratch_.records),
          classOf_(scratch_.classOf),
          names_(scratch_.names),
          types_(scratch_.types),
          key_(scratch_.key) {
        scratch_.clear();
        // A guess of one object per 8 bytes, capped at 4096 elements, the same number trim() lets
        // a buffer keep. For 800 bytes it reserves 116; beyond the guess the vectors simply grow.
        defined_.reserve(std::min<std::size_t>(in.size() / 8 + 16, 1 << 12));
        classOf_.reserve(std::min<std::size_t>(in.size() / 8 + 16, 1 << 12));
        // The number of value slots the whole stream may ask for. With 2 elements per byte and 100
        // extra, a stream of 1000 bytes may ask for 2100; charge() counts down from there.
        budget_ = limits.elementsPerByte * in.size() + limits.extraElements;
    }

    // Also runs when run() throws, so a failed read gives the thread's scratch back for the next
    // one.
    ~Parser() {
        scratch_.trim();
        scratch_.busy = false;
    }
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;

    // The order of the steps matters: references are checked only after MessageEnd, since any
    // later record may still define an object, and the graph's root is set only once its node is
    // known to be defined.
    void run() {
        readHeader();
        for (;;) {
            std::size_t at = pos_;
            auto type = static_cast<RecordType>(u8());
            // MessageEnd is the only way out of the loop other than a failure; a stream that stops
            // without it fails as truncated in u8().
            if (type == RecordType::MessageEnd) break;
            if (type == RecordType::BinaryLibrary) {
                readLibrary();
                continue;
            }
            if (!readObjectRecord(type, at, /*inlined=*/false, /*value=*/nullptr)) {
                fail("record " + describeRecord(type) + " cannot stand at the top level", at);
            }
        }
        // The span must hold exactly one stream, so a caller with several back to back has to
        // split them first.
        if (pos_ != in_.size()) {
            fail(std::to_string(in_.size() - pos_) + " bytes after the end of the stream", pos_);
        }
        // Each id referred to first and defined later raised pending_ and lowered it again, so a
        // count above zero means that some reference leads to an empty node.
        if (pending_ > 0) {
            std::int32_t id = objects_.firstUndefined(defined_);
            fail("reference to object " + std::to_string(id) + ", which the stream never defines",
                 static_cast<std::int64_t>(in_.size()));
        }
        // The root may be any object of the stream, not just the first. It needs its own check
        // because the header's mention of it does not go through refer() and so is not in
        // pending_.
        const NodeId* root = objects_.find(rootId_);
        if (!root || !defined_[*root]) {
            fail("the root object " + std::to_string(rootId_) + " is not in the stream",
                 static_cast<std::int64_t>(in_.size()));
        }
        g_.root = Value::ref(*root);
        // A class some of whose instances stand inline is a value type: all its instances
        // get the metadata so marked.
        for (std::size_t r = 0; r < records_.size(); ++r) {
            // Needed only when both forms were used: instances that were all inline already have
            // info[1], and a class seen only at the top level keeps info[0].
            if (!records_[r].used[0] || !records_[r].used[1]) continue;
            for (std::size_t node = 0; node < classOf_.size(); ++node) {
                // classOf_ stores the index plus one, so the instances of record 2 are the nodes
                // holding 3, and the 0 of strings and arrays matches no record.
                if (classOf_[node] == r + 1)
                    g_.node(static_cast<NodeId>(node)).classInfo = records_[r].info[1];
            }
        }
    }

private:
    // ---- failures and raw reading ----

    [[noreturn]] void fail(const std::string& what, std::size_t at) const {
        throw FormatError(what, static_cast<std::int64_t>(at));
    }
    [[noreturn]] void fail(const std::string& what, std::int64_t at) const {
        throw FormatError(what, at);
    }

    std::size_t remaining() const { return in_.size() - pos_; }

    // Compares with what is left instead of adding n to pos_, so a very large n cannot wrap around
    // and pass.
    void need(std::size_t n, const char* what) const {
        if (n > remaining()) [[unlikely]]
            truncated(n, what);
    }
    [[noreturn]] [[gnu::noinline]] [[gnu::cold]] void truncated(std::size_t n,
                                                                const char* what) const {
        fail(std::string("truncated: ") + what + " needs " + std::to_string(n) +
                 " bytes, the stream has " + std::to_string(remaining()) + " left",
             pos_);
    }

    std::uint8_t u8() {
        need(1, "a byte");
        return in_[pos_++];
    }

    // Assembles the bytes lowest first, whatever the byte order of the host: 01 02 gives 0x0201,
    // that is 513. n may be at most 8.
    std::uint64_t le(std::size_t n, const char* what) {
        need(n, what);
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < n; ++i)
            v |= static_cast<std::uint64_t>(in_[pos_ + i]) << (8 * i);
        pos_ += n;
        return v;
    }

    std::int32_t i32(const char* what = "a 32-bit integer") {
        need(4, what);
        const std::uint8_t* p = in_.data() + pos_;
        pos_ += 4;
        return static_cast<std::int32_t>(std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) |
                                         (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24));
    }

    // A length or count field. It is signed in the stream, so a negative one is refused here,
    // before a caller turns it into a very large size_t.
    std::int32_t count(const char* what) {
        std::size_t at = pos_;
        std::int32_t n = i32(what);
        if (n < 0) fail(std::string("negative ") + what + " " + std::to_string(n), at);
        return n;
    }

    // Reads a length in groups of 7 bits, lowest first, the high bit meaning that another byte
    // follows, and then that many bytes. AC 02 gives 0x2C + (2 << 7) = 300. The view points into
    // the input, so nothing is allocated until a caller copies it, and the bytes are not checked
    // to be valid UTF-8.
    std::string_view lpView(const char* what) {
        std::size_t at = pos_;
        std::uint32_t length = 0;
        for (int i = 0;; ++i) {
            if (i == 5) fail(std::string("the length of ") + what + " is longer than 5 bytes", at);
            std::uint8_t b = u8();
            // Four bytes have given 28 bits, so the fifth may add only 3 more to stay within 31.
            if (i == 4 && (b & 0xF8) != 0) {
                fail(std::string("the length of ") + what + " is over 2^31 - 1", at);
            }
            length |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
            if (!(b & 0x80)) break;
        }
        // Checked before the view is made, so a false length can neither reach past the input nor
        // cause a large copy.
        if (length > remaining()) {
            fail(std::string("truncated: ") + what + " of " + std::to_string(length) +
                     " bytes runs past the end",
                 at);
        }
        std::string_view s(reinterpret_cast<const char*>(in_.data() + pos_), length);
        pos_ += length;
        return s;
    }
    std::string lpString(const char* what) { return std::string(lpView(what)); }

    // Must come before the storage is reserved. The bytes read do not bound the slots asked for:
    // an ObjectNullMultiple record of 5 bytes can stand for millions of nulls, so the budget is
    // what limits memory. It is shared by all objects and arrays of the stream and never refilled.
    void charge(std::size_t n, std::size_t at) {
        if (n > budget_) {
            fail("the stream asks for " + std::to_string(n) + " more values than its size can hold",
                 at);
        }
        budget_ -= n;
    }

    static std::string describeRecord(RecordType t) {
        return std::string(toString(t)) + " (" + std::to_string(static_cast<int>(t)) + ")";
    }

    // ---- header and libraries ----

    void readHeader() {
        if (in_.empty()) fail("empty stream", std::size_t{0});
        auto type = static_cast<RecordType>(u8());
        if (type != RecordType::SerializedStreamHeader) {
            fail("not an MS-NRBF stream: the first record is " + describeRecord(type) +
                     ", not the stream header",
                 std::size_t{0});
        }
        // Kept for run(), which looks it up at the end. The header id after it is read only to
        // move past it.
        rootId_ = i32("the root id");
        i32("the header id");
        std::size_t at = pos_;
        std::int32_t major = i32("the major version");
        std::int32_t minor = i32("the minor version");
        if (major != 1 || minor != 0) {
            fail(
                "unsupported stream version " + std::to_string(major) + "." + std::to_string(minor),
                at);
        }
        // The root id follows the single type byte, hence offset 1. Zero can never be found later,
        // since define() refuses it.
        if (rootId_ == 0) fail("the root id is 0", std::size_t{1});
    }

    void readLibrary() {
        std::size_t at = pos_;
        std::int32_t id = i32("a library id");
        std::string name = lpString("a library name");
        // emplace leaves an existing entry alone and reports it, so a repeated id fails even when
        // the name is the same.
        if (!libraries_.emplace(id, std::move(name)).second) {
            fail("library id " + std::to_string(id) + " is defined twice", at);
        }
    }

    // A library must be read before the record that names it. The returned string stays in place
    // for the rest of the read, which is what lets a TypeView keep a pointer to it.
    const std::string& library(std::int32_t id, std::size_t at) const {
        auto it = libraries_.find(id);
        if (it == libraries_.end()) {
            fail("library id " + std::to_string(id) + " is used before it is defined", at);
        }
        return it->second;
    }

    // ---- objects ----

    NodeId define(std::int32_t id, std::size_t at) {
        if (id == 0) fail("object id 0", at);
        NodeId& slot = objects_.slot(id);
        if (slot == IdTable::kNone) {
            slot = newNode();
        } else if (defined_[slot]) {
            fail("object id " + std::to_string(id) + " is defined twice", at);
        } else {
            --pending_;
        }
        defined_[slot] = 1;
        return slot;
    }

    // Returns the node for an id, making an empty one if the id is new. Only that first mention
    // counts in pending_; further references find the slot filled and change nothing.
    NodeId refer(std::int32_t id, std::size_t at) {
        if (id == 0) fail("reference to object id 0", at);
        NodeId& slot = objects_.slot(id);
        if (slot == IdTable::kNone) {
            NodeId n = newNode();
            objects_.slot(id) = n;
            ++pending_;
            return n;
        }
        return slot;
    }

    // The only place nodes are added, because defined_ and classOf_ must each gain an entry
    // whenever the graph gains a node.
    NodeId newNode() {
        NodeId id = 0;
        g_.appendNode(id);
        defined_.push_back(0);
        classOf_.push_back(0);
        return id;
    }

    // Counts nested inline records for as long as it lives, which bounds the recursion through
    // readClass, readArray and readValues and with it the stack used. Records at the top level
    // take no Frame: with maxDepth 2, an object there may hold an inline one that holds another,
    // and a third level fails.
    struct Frame {
        Parser& p;
        explicit Frame(Parser& parser, std::size_t at) : p(parser) {
            if (++p.depth_ > p.limits_.maxDepth) {
                p.fail("records nested deeper than " + std::to_string(p.limits_.maxDepth), at);
            }
        }
        ~Frame() { --p.depth_; }
        Frame(const Frame&) = delete;
        Frame& operator=(const Frame&) = delete;
    };

    // Reads a record that defines an object (class, string, array) whose type byte has been
    // read. Returns false if `type` is not such a record. `value`, if given, receives a
    // reference to the object.
    bool readObjectRecord(RecordType type, std::size_t at, bool inlined, Value* value) {
        NodeId node = 0;
        switch (type) {
            case RecordType::ClassWithId:
            case RecordType::SystemClassWithMembers:
            case RecordType::ClassWithMembers:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes:
                node = readClass(type, at, inlined);
                break;
            case RecordType::BinaryObjectString: {
                std::int32_t id = i32("an object id");
                // Both fields are read before define(), so a string cut short never marks its id
                // as defined.
                std::string_view text = lpView("a string");
                node = define(id, at);
                Node& n = g_.node(node);
                n.kind = NodeKind::String;
                // The text is replaced whole, since a reused node may still hold an earlier
                // string.
                n.text.assign(text);
                break;
            }
            case RecordType::BinaryArray:
            case RecordType::ArraySinglePrimitive:
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString:
                node = readArray(type, at);
                break;
            default:
                // Only the type byte has been consumed by now; each caller reports the failure in
                // words that fit its place.
                return false;
        }
        if (value) *value = Value::ref(node);
        return true;
    }

    BinaryType readBinaryType() {
        std::size_t at = pos_;
        auto bt = static_cast<BinaryType>(u8());
        if (static_cast<unsigned>(bt) > 7) {
            fail("invalid member type " + std::to_string(static_cast<int>(bt)), at);
        }
        return bt;
    }

    // Reads one class instance: finds its class record, or reads a new one, creates the node and
    // then reads the members. `inlined` says whether the instance stands inside another object's
    // values, which selects the metadata form and is what run() later uses to recognise value
    // types.
    NodeId readClass(RecordType type, std::size_t at, bool inlined) {
        std::int32_t id = i32("an object id");
        std::uint32_t record = 0;
        if (type == RecordType::ClassWithId) {
            std::size_t mat = pos_;
            std::int32_t metaId = i32("a metadata id");
            const NodeId* meta = objects_.find(metaId);
            // classOf_ is 0 for strings, arrays and objects only referred to so far, so this test
            // also turns away ids that exist but carry no class.
            if (!meta || classOf_[*meta] == 0) {
                fail("ClassWithId refers to metadata of object " + std::to_string(metaId) +
                         ", which has not been read",
                     mat);
            }
            record = classOf_[*meta] - 1;
        } else {
            record = readClassRecord(type);
        }
        ClassRecord& r = records_[record];
        // Recorded for each form apart, as run() needs to know whether one class record was used
        // both ways.
        r.used[inlined ? 1 : 0] = true;
        // True only for an inline instance, since info[0] is always set. It covers classes too
        // large for the cache, which are stored without the second form; the copy is then shared
        // by all later inline instances.
        if (!r.info[inlined ? 1 : 0]) {
            auto boxed = std::make_shared<ClassInfo>(*r.info[0]);
            boxed->valueType = true;
            r.info[1] = std::move(boxed);
        }
        // Kept alive by records_ (whose elements may move while the members are read).
        const ClassInfoPtr& shared = r.info[inlined ? 1 : 0];
        const ClassInfo* info = shared.get();
        // The node is defined before its members are read, so a member may refer back to this
        // object and a cycle resolves to the same node.
        NodeId node = define(id, at);
        std::size_t n = info->memberNames.size();
        // Charged for every instance, and before readValues reserves: a class with many members
        // can be instantiated again by a short ClassWithId record.
        charge(n, at);
        Node& obj = g_.node(node);
        obj.kind = NodeKind::Object;
        // A reused node often has the same metadata already; comparing first saves two updates of
        // a shared reference count.
        if (obj.classInfo != shared) obj.classInfo = shared;
        // Set before the members are read, so a nested ClassWithId may name this very object as
        // the source of its metadata.
        classOf_[node] = record + 1;
        // Nodes added while the members are read do not move this one.
        readValues(obj.values, n, info->typed ? info->memberTypes.data() : nullptr, false);
        return node;
    }

    // Reads what follows a type code, which depends on the type: one byte for Primitive and
    // PrimitiveArray, a name for SystemClass, a name and a library id for Class, and nothing for
    // the rest.
    void readTypeInfo(TypeView& t, std::size_t at) {
        switch (t.binaryType) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: {
                std::size_t pat = pos_;
                auto pt = static_cast<PrimitiveType>(u8());
                if (!isValuePrimitive(pt)) {
                    fail("invalid primitive type " + std::to_string(static_cast<int>(pt)), pat);
                }
                t.primitive = pt;
                break;
            }
            case BinaryType::SystemClass:
                t.className = lpView("a class name");
                break;
            case BinaryType::Class: {
                t.className = lpView("a class name");
                std::size_t lat = pos_;
                t.library = &library(i32("a library id"), lat);
                break;
            }
            case BinaryType::String:
            case BinaryType::Object:
            case BinaryType::ObjectArray:
            case BinaryType::StringArray:
                break;
            default:
                fail("invalid member type " + std::to_string(static_cast<int>(t.binaryType)), at);
        }
    }

    // Copies the views into strings the MemberType owns. The library is cleared when there is
    // none, because the element type of a reused node may still hold the last one.
    static void assign(MemberType& mt, const TypeView& t) {
        mt.binaryType = t.binaryType;
        mt.primitive = t.primitive;
        mt.className.assign(t.className);
        if (t.library) {
            mt.library.assign(*t.library);
        } else {
            mt.library.clear();
        }
    }

    // A class record's metadata after its object id: returns its index in records_. The
    // metadata comes from the thread's cache when the same record was read before.
    std::uint32_t readClassRecord(RecordType type) {
        const std::size_t start = pos_;
        std::string_view name = lpView("a class name");
        std::size_t cat = pos_;
        std::int32_t members = count("member count");
        // Each member name takes at least its length byte, so a count above the bytes left cannot
        // be true. This bounds names_ before it is filled.
        if (static_cast<std::size_t>(members) > remaining()) {
            fail("member count " + std::to_string(members) + " runs past the end", cat);
        }
        auto m = static_cast<std::size_t>(members);
        names_.clear();
        for (std::size_t i = 0; i < m; ++i) names_.push_back(lpView("a member name"));
        bool typed = type == RecordType::SystemClassWithMembersAndTypes ||
                     type == RecordType::ClassWithMembersAndTypes;
        // Cleared even for untyped records, as the key and the metadata below are built from
        // types_. It also makes resize() give fresh entries, without a library pointer left from
        // the class before.
        types_.clear();
        if (typed) {
            need(m, "the member types");
            types_.resize(m);
            // All the type codes come first and all the details after them, so two passes are
            // needed. For members of type Primitive, String and Class the bytes are three codes,
            // then one primitive byte, nothing, and a name with a library id.
            for (auto& t : types_) t.binaryType = readBinaryType();
            for (auto& t : types_) readTypeInfo(t, pos_);
        }
        const std::string* lib = nullptr;
        if (type == RecordType::ClassWithMembersAndTypes || type == RecordType::ClassWithMembers) {
            std::size_t lat = pos_;
            lib = &library(i32("a library id"), lat);
            if (lib->empty()) {
                // An empty library name would read back as a system class.
                fail("library of class '" + std::string(name) + "' has an empty name", lat);
            }
        }
        // The key: the record type and bytes, then the names of the libraries it names.
        std::string& key = key_;
        key.assign(1, static_cast<char>(type));
        key.append(reinterpret_cast<const char*>(in_.data() + start), pos_ - start);
        // The raw bytes hold library ids, which mean something only within their own stream.
        // Adding the names keeps two streams that use id 2 for different libraries from sharing an
        // entry.
        for (const TypeView& t : types_) {
            if (t.library) (key += '\0') += *t.library;
        }
        if (lib) (key += '\0') += *lib;
        ClassCache& cache = ClassCache::local();
        // A class too large for the cache skips the lookup as well, since it can never have been
        // added.
        const bool cached = ClassCache::fits(ClassCache::cost(key, m));
        const ClassCache::Entry* entry = cached ? cache.find(key) : nullptr;
        if (!entry) {
            ClassInfo info;
            info.name.assign(name);
            if (lib) info.library = *lib;
            info.typed = typed;
            info.memberNames.assign(names_.begin(), names_.end());
            info.memberTypes.resize(types_.size());
            for (std::size_t i = 0; i < types_.size(); ++i) assign(info.memberTypes[i], types_[i]);
            if (!cached) {
                // This stream's own; the value-type form is made if an instance needs it.
                records_.push_back({{std::make_shared<const ClassInfo>(std::move(info)), nullptr},
                                    {false, false}});
                return static_cast<std::uint32_t>(records_.size() - 1);
            }
            // The entry is used at once in the next statement, before another add() could empty
            // the cache; records_ then holds its own shared pointers.
            entry = &cache.add(key, std::move(info));
        }
        records_.push_back({{entry->info[0], entry->info[1]}, {false, false}});
        return static_cast<std::uint32_t>(records_.size() - 1);
    }

    // Reads values.size() slots. `types` is one declared type per slot, or (with `oneType`) the
    // declared type of all of them, or null for self-describing slots.
    void readValues(std::vector<Value>& values, std::size_t count, const MemberType* types,
                    bool oneType) {
        // Appended one by one: a node reused from an earlier graph has the room already.
        values.reserve(count);
        // Relies on `values` being empty on entry, which appendNode ensures for each new node. The
        // vector belongs to a node that does not move, so the nested reads below may add nodes
        // while it is being filled.
        while (values.size() < count) {
            const std::size_t i = values.size();
            const MemberType* declared = types ? (oneType ? types : types + i) : nullptr;
            // Only a Primitive declaration changes how the bytes are read: the value stands bare,
            // without a record type. For any other declaration, and for none, the slot begins with
            // a record that says what it is.
            if (declared && declared->binaryType == BinaryType::Primitive) {
                // The commonest member, an Int32 (every enumeration's value__), read inline.
                values.push_back(declared->primitive == PrimitiveType::Int32
                                     ? Value::int32(i32("an Int32"))
                                     : readPrimitive(declared->primitive));
                continue;
            }
            std::size_t at = pos_;
            if (pos_ < in_.size() &&
                in_[pos_] == static_cast<std::uint8_t>(RecordType::ClassWithId)) {
                // The commonest slot: a value type of a class already read (an enumeration
                // value, a pair, a struct), as readSlot would read it.
                ++pos_;
                // Taken here because this path bypasses readSlot, which would otherwise count the
                // nesting.
                Frame frame(*this, at);
                values.push_back(Value::ref(readClass(RecordType::ClassWithId, at, true)));
                continue;
            }
            Value v;
            std::size_t run = readSlot(v);
            if (run == 0) {
                values.push_back(v);
                continue;
            }
            // A run may fill the rest of this object or array but not reach into what follows.
            // With 10 slots and 7 filled, a run of 3 fits and a run of 4 fails.
            if (run > count - i) {
                fail("a run of " + std::to_string(run) + " nulls overruns the " +
                         std::to_string(count - i) + " values left",
                     at);
            }
            values.insert(values.end(), run, Value());
        }
    }

    // One non-primitive slot: returns the number of nulls when the record is a null record,
    // else 0 with `out` set.
    std::size_t readSlot(Value& out) {
        for (;;) {
            std::size_t at = pos_;
            auto type = static_cast<RecordType>(u8());
            switch (type) {
                case RecordType::BinaryLibrary:
                    // A library may be declared right before the value that needs it. It fills no
                    // slot, so the loop goes on to the next record.
                    readLibrary();
                    continue;
                case RecordType::ObjectNull:
                    out = Value();
                    return 1;
                case RecordType::ObjectNullMultiple256: {
                    std::uint8_t n = u8();
                    // Zero is refused because readValues takes a return of 0 to mean that `out`
                    // holds a value.
                    if (n == 0) fail("a run of 0 nulls", at);
                    return n;
                }
                case RecordType::ObjectNullMultiple: {
                    std::int32_t n = count("null count");
                    if (n == 0) fail("a run of 0 nulls", at);
                    return static_cast<std::size_t>(n);
                }
                case RecordType::MemberReference: {
                    std::int32_t id = i32("an object id");
                    // The object need not have been read yet; the value then points at an empty
                    // node that define() fills later.
                    out = Value::ref(refer(id, at));
                    return 0;
                }
                case RecordType::MemberPrimitiveTyped: {
                    std::size_t pat = pos_;
                    auto pt = static_cast<PrimitiveType>(u8());
                    if (!isValuePrimitive(pt)) {
                        fail("invalid primitive type " + std::to_string(static_cast<int>(pt)), pat);
                    }
                    out = readPrimitive(pt);
                    return 0;
                }
                default: {
                    Frame frame(*this, at);
                    // Inline objects are passed as inlined, whatever their type, and `out`
                    // receives the reference. Record types that cannot hold a value, MessageEnd
                    // among them, end in the failure below.
                    if (!readObjectRecord(type, at, true, &out)) {
                        fail("unexpected record " + describeRecord(type) + " where a value belongs",
                             at);
                    }
                    return 0;
                }
            }
        }
    }

    Value readPrimitive(PrimitiveType pt) {
        switch (pt) {
            case PrimitiveType::Boolean: {
                std::size_t at = pos_;
                std::uint8_t b = u8();
                // Only 0 and 1 are accepted, so no other byte is silently turned into true.
                if (b > 1) fail("Boolean value " + std::to_string(b), at);
                return Value::boolean(b != 0);
            }
            case PrimitiveType::Byte:
                return Value::byte(u8());
            case PrimitiveType::SByte:
                return Value::sbyte(static_cast<std::int8_t>(u8()));
            case PrimitiveType::Int16:
                return Value::int16(static_cast<std::int16_t>(le(2, "an Int16")));
            case PrimitiveType::UInt16:
                return Value::uint16(static_cast<std::uint16_t>(le(2, "a UInt16")));
            case PrimitiveType::Int32:
                return Value::int32(static_cast<std::int32_t>(le(4, "an Int32")));
            case PrimitiveType::UInt32:
                return Value::uint32(static_cast<std::uint32_t>(le(4, "a UInt32")));
            case PrimitiveType::Single:
                // Kept as raw bits together with the type, as are the 8-byte types below, so a
                // floating-point value passes through without conversion.
                return Value::primitive(pt, le(4, "a Single"));
            case PrimitiveType::Int64:
            case PrimitiveType::UInt64:
            case PrimitiveType::Double:
            case PrimitiveType::TimeSpan:
            case PrimitiveType::DateTime:
                return Value::primitive(pt, le(8, "an 8-byte primitive"));
            case PrimitiveType::Char:
                return Value::character(readChar());
            case PrimitiveType::Decimal: {
                std::size_t at = pos_;
                std::string_view text = lpView("a Decimal");
                if (text.empty()) fail("empty Decimal", at);
                // A Decimal is text in the stream and has no object id, so it gets a node of its
                // own outside the id table. It is marked defined directly, as no later record can
                // do so.
                NodeId node = newNode();
                defined_[node] = 1;
                Node& n = g_.node(node);
                n.kind = NodeKind::String;
                n.text.assign(text);
                return Value::decimal(node);
            }
            default:
                fail("invalid primitive type " + std::to_string(static_cast<int>(pt)), pos_);
        }
    }

    // Decodes one UTF-8 character of 1 to 4 bytes. The lead byte gives the number of bytes that
    // follow and the top bits, and each further byte adds 6. E2 82 AC starts with 2, becomes 0x82
    // and ends as 0x20AC.
    char32_t readChar() {
        std::size_t at = pos_;
        std::uint8_t b = u8();
        if (b < 0x80) return b;
        int extra = 0;
        char32_t c = 0;
        if ((b & 0xE0) == 0xC0) {
            extra = 1;
            c = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2;
            c = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3;
            c = b & 0x07;
        } else {
            fail("invalid UTF-8 lead byte in a Char", at);
        }
        for (int i = 0; i < extra; ++i) {
            std::uint8_t cb = u8();
            if ((cb & 0xC0) != 0x80) fail("invalid UTF-8 sequence in a Char", at);
            c = (c << 6) | (cb & 0x3F);
        }
        // Four bytes carry 21 bits and so can reach 0x1FFFFF, past the last code point.
        if (c > 0x10FFFF) fail("Char beyond U+10FFFF", at);
        return c;
    }

    // Reads the four array records into one node. The header fields go into locals first and are
    // checked against the budget and the bytes left; only then is the node defined and its storage
    // sized.
    NodeId readArray(RecordType type, std::size_t at) {
        std::int32_t id = i32("an object id");
        ArrayKind kind = ArrayKind::SingleObject;
        BinaryArrayType bat = BinaryArrayType::Single;
        TypeView element;
        // At most 32 dimensions (checked below).
        std::array<std::int32_t, 32> lengths{}, lowerBounds{};
        std::size_t rank = 1, bounds = 0;
        std::size_t elements = 0;
        if (type == RecordType::BinaryArray) {
            kind = ArrayKind::Binary;
            std::size_t tat = pos_;
            bat = static_cast<BinaryArrayType>(u8());
            if (static_cast<unsigned>(bat) > 5) {
                fail("invalid array type " + std::to_string(static_cast<int>(bat)), tat);
            }
            std::size_t rat = pos_;
            std::int32_t declaredRank = i32("an array rank");
            if (declaredRank < 1 || declaredRank > 32)
                fail("array rank " + std::to_string(declaredRank), rat);
            rank = static_cast<std::size_t>(declaredRank);
            std::uint64_t product = 1;
            for (std::size_t r = 0; r < rank; ++r) {
                std::size_t lat = pos_;
                std::int32_t len = count("array length");
                lengths[r] = len;
                // Dividing avoids an overflow in the product. With a budget of 1000 and lengths 50
                // and 30, the second step compares 50 with 1000 / 30 = 33 and fails. A length of 0
                // skips the division and makes the product 0, which stays 0 whatever lengths
                // follow.
                if (len != 0 && product > budget_ / static_cast<std::uint64_t>(len)) {
                    fail("array of more elements than the stream's size can hold", lat);
                }
                product *= static_cast<std::uint64_t>(len);
            }
            bool offset = bat == BinaryArrayType::SingleOffset ||
                          bat == BinaryArrayType::JaggedOffset ||
                          bat == BinaryArrayType::RectangularOffset;
            if (offset) {
                // Stays 0 for the forms without offsets, so their nodes end up with an empty
                // lowerBounds instead of a row of zeros.
                bounds = rank;
                for (std::size_t r = 0; r < rank; ++r) lowerBounds[r] = i32("a lower bound");
            }
            if ((bat == BinaryArrayType::Single || bat == BinaryArrayType::SingleOffset ||
                 bat == BinaryArrayType::Jagged || bat == BinaryArrayType::JaggedOffset) &&
                rank != 1) {
                fail("a single or jagged array of rank " + std::to_string(rank), rat);
            }
            std::size_t eat = pos_;
            element.binaryType = readBinaryType();
            readTypeInfo(element, eat);
            elements = static_cast<std::size_t>(product);
        } else {
            std::int32_t len = count("array length");
            lengths[0] = len;
            elements = static_cast<std::size_t>(len);
            if (type == RecordType::ArraySinglePrimitive) {
                kind = ArrayKind::SinglePrimitive;
                std::size_t pat = pos_;
                auto pt = static_cast<PrimitiveType>(u8());
                if (!isValuePrimitive(pt)) {
                    fail("invalid primitive type " + std::to_string(static_cast<int>(pt)), pat);
                }
                element.binaryType = BinaryType::Primitive;
                element.primitive = pt;
            } else if (type == RecordType::ArraySingleObject) {
                kind = ArrayKind::SingleObject;
                element.binaryType = BinaryType::Object;
            } else {
                kind = ArrayKind::SingleString;
                element.binaryType = BinaryType::String;
            }
        }
        if (element.binaryType == BinaryType::Primitive) {
            std::size_t size = primitiveSize(element.primitive);
            // The fewest bytes the elements can take, where a primitive of size 0 is counted as
            // one byte. 1000 elements of size 8 need 8000 bytes, and if fewer are left the array
            // is refused before anything is allocated.
            std::size_t least = elements * (size == 0 ? 1 : size);
            if (least > remaining()) {
                fail("array of " + std::to_string(elements) + " " +
                         std::string(toString(element.primitive)) + " values runs past the end",
                     at);
            }
        }
        charge(elements, at);
        // As with classes, the array is defined before its elements are read, so an element may
        // refer to the array itself.
        NodeId node = define(id, at);
        Node& a = g_.node(node);
        a.kind = NodeKind::Array;
        a.arrayKind = kind;
        a.binaryArrayType = bat;
        assign(a.elementType, element);
        // Every array field is written, since a reused node may hold those of an earlier array.
        // Only the first `rank` entries of the fixed local array are real.
        a.lengths.assign(lengths.begin(), lengths.begin() + static_cast<std::ptrdiff_t>(rank));
        a.lowerBounds.assign(lowerBounds.begin(),
                             lowerBounds.begin() + static_cast<std::ptrdiff_t>(bounds));
        if (a.elementType.binaryType == BinaryType::Primitive) {
            // The elements stand one after another with no record types or null runs between them,
            // so the vector is sized once and overwritten in place.
            a.values.resize(elements);
            PrimitiveType pt = a.elementType.primitive;
            for (auto& v : a.values) v = readPrimitive(pt);
        } else {
            readValues(a.values, elements, &a.elementType, true);
        }
        return node;
    }

    // The thread's scratch, or (for a read begun inside another) one of this parser's own.
    static ReadScratch& acquire(std::unique_ptr<ReadScratch>& own) {
        // A second read on the same thread while one is under way would overwrite the first one's
        // tables, so it gets a private scratch, freed along with its parser.
        thread_local ReadScratch scratch;
        ReadScratch* s = &scratch;
        if (s->busy) {
            own = std::make_unique<ReadScratch>();
            s = own.get();
        }
        s->busy = true;
        return *s;
    }

    // Declared first so that it is built before scratch_ and destroyed after everything that
    // refers to its buffers.
    std::unique_ptr<ReadScratch> own_;
    ReadScratch& scratch_;
    std::span<const std::uint8_t> in_;
    std::size_t pos_ = 0;
    const ReadLimits& limits_;
    Graph& g_;
    std::size_t budget_ = 0;
    std::size_t depth_ = 0;
    std::int32_t rootId_ = 0;
    IdTable objects_;
    std::size_t pending_ = 0;  // ids referred to and not yet defined
    std::vector<std::uint8_t>& defined_;
    // The class records read, and for each node 1 + the index of its object's class record
    // (0 for strings and arrays).
    std::vector<ClassRecord>& records_;
    // Indexed by NodeId, like defined_. It serves both ClassWithId lookups and the final pass over
    // value types in run().
    std::vector<std::uint32_t>& classOf_;
    // Scratch for reading class records.
    std::vector<std::string_view>& names_;
    std::vector<TypeView>& types_;
    std::string& key_;
    // Library ids are a namespace of their own, so a library and an object may have the same
    // number.
    std::unordered_map<std::int32_t, std::string> libraries_;
};

}  // namespace

Graph Reader::read(std::span<const std::uint8_t> bytes) const {
    Graph g;
    read(bytes, g);
    return g;
}

void Reader::read(std::span<const std::uint8_t> bytes, Graph& out) const {
    // Besides dropping the old contents, this makes node ids start at 0, on which the parser's
    // per-node tables depend. If the read then throws, `out` has lost its earlier nodes and holds
    // those read up to the failure.
    out.clear();
    Parser p(bytes, limits_, out);
    p.run();
}

}  // namespace mf::nrbf
