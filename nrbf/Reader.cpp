#include "nrbf/Reader.h"

#include <bit>
#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>

#include "nrbf/FormatError.h"
#include "nrbf/RecordType.h"

namespace mf::nrbf {

namespace {

// Object id -> node. Streams number their objects densely from 1 (value types from -1 down),
// so ids near zero live in two flat arrays sized by the input; others go to a map.
class IdTable {
public:
    static constexpr NodeId kNone = 0xFFFFFFFF;

    explicit IdTable(std::size_t dense) : positive_(dense, kNone), negative_(dense, kNone) {}

    const NodeId* find(std::int32_t id) const {
        if (const NodeId* d = denseSlot(id)) return *d == kNone ? nullptr : d;
        auto it = sparse_.find(id);
        return it == sparse_.end() ? nullptr : &it->second;
    }

    NodeId& slot(std::int32_t id) {
        if (const NodeId* d = denseSlot(id)) return *const_cast<NodeId*>(d);
        return sparse_.try_emplace(id, kNone).first->second;
    }

    // Some id whose node is not defined (for the error message).
    std::int32_t firstUndefined(const std::vector<std::uint8_t>& defined) const {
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
        return 0;
    }

private:
    const NodeId* denseSlot(std::int32_t id) const {
        if (id > 0 && static_cast<std::size_t>(id) < positive_.size())
            return &positive_[static_cast<std::size_t>(id)];
        if (id < 0 && id != INT32_MIN && static_cast<std::size_t>(-id) < negative_.size()) {
            return &negative_[static_cast<std::size_t>(-id)];
        }
        return nullptr;
    }

    std::vector<NodeId> positive_;
    std::vector<NodeId> negative_;
    std::unordered_map<std::int32_t, NodeId> sparse_;
};

class Parser {
public:
    Parser(std::span<const std::uint8_t> in, const ReadLimits& limits, Graph& g)
        : in_(in), limits_(limits), g_(g), objects_(in.size() / 4 + 16) {
        defined_.reserve(in.size() / 8 + 16);
        infos_.reserve(in.size() / 8 + 16);
        budget_ = limits.elementsPerByte * in.size() + limits.extraElements;
    }

    void run() {
        readHeader();
        for (;;) {
            std::size_t at = pos_;
            auto type = static_cast<RecordType>(u8());
            if (type == RecordType::MessageEnd) break;
            if (type == RecordType::BinaryLibrary) {
                readLibrary();
                continue;
            }
            if (!readObjectRecord(type, at, /*inlined=*/false, /*value=*/nullptr)) {
                fail("record " + describeRecord(type) + " cannot stand at the top level", at);
            }
        }
        if (pos_ != in_.size()) {
            fail(std::to_string(in_.size() - pos_) + " bytes after the end of the stream", pos_);
        }
        if (pending_ > 0) {
            std::int32_t id = objects_.firstUndefined(defined_);
            fail("reference to object " + std::to_string(id) + ", which the stream never defines",
                 static_cast<std::int64_t>(in_.size()));
        }
        const NodeId* root = objects_.find(rootId_);
        if (!root || !defined_[*root]) {
            fail("the root object " + std::to_string(rootId_) + " is not in the stream",
                 static_cast<std::int64_t>(in_.size()));
        }
        g_.root = Value::ref(*root);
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

    std::int32_t count(const char* what) {
        std::size_t at = pos_;
        std::int32_t n = i32(what);
        if (n < 0) fail(std::string("negative ") + what + " " + std::to_string(n), at);
        return n;
    }

    std::string lpString(const char* what) {
        std::size_t at = pos_;
        std::uint32_t length = 0;
        for (int i = 0;; ++i) {
            if (i == 5) fail(std::string("the length of ") + what + " is longer than 5 bytes", at);
            std::uint8_t b = u8();
            if (i == 4 && (b & 0xF8) != 0) {
                fail(std::string("the length of ") + what + " is over 2^31 - 1", at);
            }
            length |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
            if (!(b & 0x80)) break;
        }
        if (length > remaining()) {
            fail(std::string("truncated: ") + what + " of " + std::to_string(length) +
                     " bytes runs past the end",
                 at);
        }
        std::string s(reinterpret_cast<const char*>(in_.data() + pos_), length);
        pos_ += length;
        return s;
    }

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
        if (rootId_ == 0) fail("the root id is 0", std::size_t{1});
    }

    void readLibrary() {
        std::size_t at = pos_;
        std::int32_t id = i32("a library id");
        std::string name = lpString("a library name");
        if (!libraries_.emplace(id, std::move(name)).second) {
            fail("library id " + std::to_string(id) + " is defined twice", at);
        }
    }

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

    NodeId newNode() {
        NodeId id = 0;
        g_.appendNode(id);
        defined_.push_back(0);
        infos_.push_back(nullptr);
        return id;
    }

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
                std::string text = lpString("a string");
                node = define(id, at);
                Node& n = g_.node(node);
                n.kind = NodeKind::String;
                n.text = std::move(text);
                break;
            }
            case RecordType::BinaryArray:
            case RecordType::ArraySinglePrimitive:
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString:
                node = readArray(type, at);
                break;
            default:
                return false;
        }
        if (value) *value = Value::ref(node);
        return true;
    }

    MemberType readAdditionalInfo(BinaryType bt, std::size_t at) {
        MemberType mt;
        mt.binaryType = bt;
        switch (bt) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: {
                std::size_t pat = pos_;
                auto pt = static_cast<PrimitiveType>(u8());
                if (!isValuePrimitive(pt)) {
                    fail("invalid primitive type " + std::to_string(static_cast<int>(pt)), pat);
                }
                mt.primitive = pt;
                break;
            }
            case BinaryType::SystemClass:
                mt.className = lpString("a class name");
                break;
            case BinaryType::Class: {
                mt.className = lpString("a class name");
                std::size_t lat = pos_;
                mt.library = library(i32("a library id"), lat);
                break;
            }
            case BinaryType::String:
            case BinaryType::Object:
            case BinaryType::ObjectArray:
            case BinaryType::StringArray:
                break;
            default:
                fail("invalid member type " + std::to_string(static_cast<int>(bt)), at);
        }
        return mt;
    }

    BinaryType readBinaryType() {
        std::size_t at = pos_;
        auto bt = static_cast<BinaryType>(u8());
        if (static_cast<unsigned>(bt) > 7) {
            fail("invalid member type " + std::to_string(static_cast<int>(bt)), at);
        }
        return bt;
    }

    NodeId readClass(RecordType type, std::size_t at, bool inlined) {
        std::int32_t id = i32("an object id");
        ClassInfoPtr shared;
        ClassInfo* info = nullptr;
        if (type == RecordType::ClassWithId) {
            std::size_t mat = pos_;
            std::int32_t metaId = i32("a metadata id");
            const NodeId* meta = objects_.find(metaId);
            if (!meta || !infos_[*meta]) {
                fail("ClassWithId refers to metadata of object " + std::to_string(metaId) +
                         ", which has not been read",
                     mat);
            }
            info = infos_[*meta];
            shared = g_.node(*meta).classInfo;
        } else {
            auto made = std::make_shared<ClassInfo>();
            info = made.get();
            shared = std::move(made);
            info->name = lpString("a class name");
            std::size_t cat = pos_;
            std::int32_t members = count("member count");
            if (static_cast<std::size_t>(members) > remaining()) {
                fail("member count " + std::to_string(members) + " runs past the end", cat);
            }
            info->memberNames.reserve(static_cast<std::size_t>(members));
            for (std::int32_t i = 0; i < members; ++i) {
                info->memberNames.push_back(lpString("a member name"));
            }
            bool typed = type == RecordType::SystemClassWithMembersAndTypes ||
                         type == RecordType::ClassWithMembersAndTypes;
            info->typed = typed;
            if (typed) {
                need(static_cast<std::size_t>(members), "the member types");
                std::vector<BinaryType> kinds(static_cast<std::size_t>(members));
                for (auto& k : kinds) k = readBinaryType();
                info->memberTypes.reserve(kinds.size());
                for (BinaryType k : kinds) info->memberTypes.push_back(readAdditionalInfo(k, pos_));
            }
            if (type == RecordType::ClassWithMembersAndTypes ||
                type == RecordType::ClassWithMembers) {
                std::size_t lat = pos_;
                info->library = library(i32("a library id"), lat);
                if (info->library.empty()) {
                    // An empty library name would read back as a system class.
                    fail("library of class '" + info->name + "' has an empty name", lat);
                }
            }
        }
        if (inlined) info->valueType = true;
        NodeId node = define(id, at);
        std::size_t n = info->memberNames.size();
        charge(n, at);
        Node& obj = g_.node(node);
        obj.kind = NodeKind::Object;
        obj.classInfo = std::move(shared);
        infos_[node] = info;
        // Nodes added while the members are read do not move this one.
        obj.values.resize(n);
        readValues(obj.values, info->typed ? info->memberTypes.data() : nullptr, false);
        return node;
    }

    // Reads values.size() slots. `types` is one declared type per slot, or (with `oneType`) the
    // declared type of all of them, or null for self-describing slots.
    void readValues(std::vector<Value>& values, const MemberType* types, bool oneType) {
        std::size_t nulls = 0;
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (nulls > 0) {
                --nulls;
                continue;  // already null
            }
            const MemberType* declared = types ? (oneType ? types : types + i) : nullptr;
            if (declared && declared->binaryType == BinaryType::Primitive) {
                // The commonest member, an Int32 (every enumeration's value__), read inline.
                values[i] = declared->primitive == PrimitiveType::Int32
                                ? Value::int32(i32("an Int32"))
                                : readPrimitive(declared->primitive);
                continue;
            }
            std::size_t at = pos_;
            std::size_t run = readSlot(values[i]);
            if (run > values.size() - i) {
                fail("a run of " + std::to_string(run) + " nulls overruns the " +
                         std::to_string(values.size() - i) + " values left",
                     at);
            }
            if (run > 0) nulls = run - 1;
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
                    readLibrary();
                    continue;
                case RecordType::ObjectNull:
                    out = Value();
                    return 1;
                case RecordType::ObjectNullMultiple256: {
                    std::uint8_t n = u8();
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
                std::string text = lpString("a Decimal");
                if (text.empty()) fail("empty Decimal", at);
                NodeId node = newNode();
                defined_[node] = 1;
                Node& n = g_.node(node);
                n.kind = NodeKind::String;
                n.text = std::move(text);
                return Value::decimal(node);
            }
            default:
                fail("invalid primitive type " + std::to_string(static_cast<int>(pt)), pos_);
        }
    }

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
        if (c > 0x10FFFF) fail("Char beyond U+10FFFF", at);
        return c;
    }

    NodeId readArray(RecordType type, std::size_t at) {
        std::int32_t id = i32("an object id");
        Node n;
        n.kind = NodeKind::Array;
        std::size_t elements = 0;
        if (type == RecordType::BinaryArray) {
            n.arrayKind = ArrayKind::Binary;
            std::size_t tat = pos_;
            auto bat = static_cast<BinaryArrayType>(u8());
            if (static_cast<unsigned>(bat) > 5) {
                fail("invalid array type " + std::to_string(static_cast<int>(bat)), tat);
            }
            n.binaryArrayType = bat;
            std::size_t rat = pos_;
            std::int32_t rank = i32("an array rank");
            if (rank < 1 || rank > 32) fail("array rank " + std::to_string(rank), rat);
            std::uint64_t product = 1;
            for (std::int32_t r = 0; r < rank; ++r) {
                std::size_t lat = pos_;
                std::int32_t len = count("array length");
                n.lengths.push_back(len);
                if (len != 0 && product > budget_ / static_cast<std::uint64_t>(len)) {
                    fail("array of more elements than the stream's size can hold", lat);
                }
                product *= static_cast<std::uint64_t>(len);
            }
            bool offset = bat == BinaryArrayType::SingleOffset ||
                          bat == BinaryArrayType::JaggedOffset ||
                          bat == BinaryArrayType::RectangularOffset;
            if (offset) {
                for (std::int32_t r = 0; r < rank; ++r)
                    n.lowerBounds.push_back(i32("a lower bound"));
            }
            if ((bat == BinaryArrayType::Single || bat == BinaryArrayType::SingleOffset ||
                 bat == BinaryArrayType::Jagged || bat == BinaryArrayType::JaggedOffset) &&
                rank != 1) {
                fail("a single or jagged array of rank " + std::to_string(rank), rat);
            }
            std::size_t eat = pos_;
            n.elementType = readAdditionalInfo(readBinaryType(), eat);
            elements = static_cast<std::size_t>(product);
        } else {
            std::int32_t len = count("array length");
            n.lengths.push_back(len);
            elements = static_cast<std::size_t>(len);
            if (type == RecordType::ArraySinglePrimitive) {
                n.arrayKind = ArrayKind::SinglePrimitive;
                std::size_t pat = pos_;
                auto pt = static_cast<PrimitiveType>(u8());
                if (!isValuePrimitive(pt)) {
                    fail("invalid primitive type " + std::to_string(static_cast<int>(pt)), pat);
                }
                n.elementType = MemberType::ofPrimitive(pt);
            } else if (type == RecordType::ArraySingleObject) {
                n.arrayKind = ArrayKind::SingleObject;
                n.elementType = MemberType::ofObject();
            } else {
                n.arrayKind = ArrayKind::SingleString;
                n.elementType = MemberType::ofString();
            }
        }
        if (n.elementType.binaryType == BinaryType::Primitive) {
            std::size_t size = primitiveSize(n.elementType.primitive);
            std::size_t least = elements * (size == 0 ? 1 : size);
            if (least > remaining()) {
                fail("array of " + std::to_string(elements) + " " +
                         std::string(toString(n.elementType.primitive)) +
                         " values runs past the end",
                     at);
            }
        }
        charge(elements, at);
        NodeId node = define(id, at);
        Node& a = g_.node(node);
        a.kind = NodeKind::Array;
        a.arrayKind = n.arrayKind;
        a.binaryArrayType = n.binaryArrayType;
        a.elementType = std::move(n.elementType);
        a.lengths = std::move(n.lengths);
        a.lowerBounds = std::move(n.lowerBounds);
        a.values.resize(elements);
        if (a.elementType.binaryType == BinaryType::Primitive) {
            PrimitiveType pt = a.elementType.primitive;
            for (auto& v : a.values) v = readPrimitive(pt);
        } else {
            readValues(a.values, &a.elementType, true);
        }
        return node;
    }

    std::span<const std::uint8_t> in_;
    std::size_t pos_ = 0;
    const ReadLimits& limits_;
    Graph& g_;
    std::size_t budget_ = 0;
    std::size_t depth_ = 0;
    std::int32_t rootId_ = 0;
    IdTable objects_;
    std::size_t pending_ = 0;  // ids referred to and not yet defined
    std::vector<std::uint8_t> defined_;
    // The class metadata each node carries (the reader's own, so it may still mark value types).
    std::vector<ClassInfo*> infos_;
    std::unordered_map<std::int32_t, std::string> libraries_;
};

}  // namespace

Graph Reader::read(std::span<const std::uint8_t> bytes) const {
    Graph g;
    read(bytes, g);
    return g;
}

void Reader::read(std::span<const std::uint8_t> bytes, Graph& out) const {
    out.clear();
    Parser p(bytes, limits_, out);
    p.run();
}

}  // namespace mf::nrbf
