/*
 * Turns a node graph into one stream in a single breadth-first pass. An Emitter numbers the root,
 * writes the header, then works through a queue: a class object or array met for the first time
 * gets its id at once, is queued, and is written later as a top-level record. Strings, and value
 * types in class-typed slots, are written in place. One counter numbers objects, inline value
 * types and libraries alike, so the order of lookups decides the bytes. A library record has to be
 * out before the record that names its id begins. A failed check throws, and Writer::write then
 * empties the buffer.
 */
#include "nrbf/Writer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

#include "nrbf/FormatError.h"
#include "nrbf/RecordType.h"

namespace mf::nrbf {

namespace {

// Deepest nesting of value types inside value types; a graph deeper than this is a cycle of
// value types, which no stream can express.
constexpr int kMaxInlineDepth = 256;

// Good for one run: ids, tables and queue fill up as it goes and nothing resets them, so
// Writer::write builds a new one each time. It keeps references to the graph and the buffer, and
// both have to outlive it.
class Emitter {
public:
    Emitter(const Graph& g, std::vector<std::uint8_t>& out) : g_(g), out_(out) {
        // 0 marks a node that has no id yet; this works because the counter starts at 1.
        ids_.assign(g.size(), 0);
        queue_.reserve(64);
        // The buffer is kept at its full size and `cur_` marks the end of what is written, so a
        // write is a bounds check and a store; run() trims it at the end. A reused buffer starts at
        // its capacity (no reallocation for a stream as long as the last one), a new one at a
        // guess from the graph's size.
        out_.resize(std::max({out_.capacity(), std::size_t{4096}, 48 * g.size()}));
        // Set only after the resize, which may move the storage.
        cur_ = out_.data();
        end_ = cur_ + out_.size();
    }

    void run() {
        if (!g_.root.isRef()) fail("the root is not an object");
        NodeId root = checkedNode(g_.root);
        // The root is numbered before any output because the header carries its id. As the first
        // lookup it gets 1.
        auto [rootId, isNew] = idOf(root);
        (void)isNew;
        u8(RecordType::SerializedStreamHeader);
        i32(rootId);
        i32(-1);
        i32(1);
        i32(0);
        queue_.push_back(root);
        // Goes by index and copies the node id, because writeTopLevel can append to queue_ and
        // move its storage. The loop ends even on a cyclic graph, as a node is queued only when it
        // first gets its id.
        for (std::size_t head = 0; head < queue_.size(); ++head) {
            NodeId n = queue_[head];
            writeTopLevel(n);
        }
        u8(RecordType::MessageEnd);
        // Until here out_ is longer than the stream; this cuts off the unused tail.
        out_.resize(length());
    }

private:
    [[noreturn]] void fail(const std::string& what) const {
        // The number of bytes written so far goes along as the position, so a check made before a
        // record starts reports where that record would have begun.
        throw FormatError(what, static_cast<std::int64_t>(length()));
    }

    // ---- raw output ----
    std::uint8_t* grow(std::size_t n) {
        // The returned pointer holds only until the next grow, since enlarge may move the buffer.
        // Callers fill all n bytes before they ask for more.
        if (static_cast<std::size_t>(end_ - cur_) < n) [[unlikely]]
            enlarge(n);
        std::uint8_t* p = cur_;
        cur_ += n;
        return p;
    }
    [[gnu::noinline]] void enlarge(std::size_t n) {
        // The length is taken first because cur_ points into the old storage once resize has run.
        // With 4000 of 4096 bytes used and 10000 wanted, doubling gives 8192, so the other bound
        // wins: 4000 + 10000 + 256 = 14256.
        const std::size_t len = length();
        out_.resize(std::max(out_.size() * 2, len + n + 256));
        cur_ = out_.data() + len;
        end_ = out_.data() + out_.size();
    }
    void u8(std::uint8_t b) { *grow(1) = b; }
    void u8(RecordType t) { *grow(1) = static_cast<std::uint8_t>(t); }
    void le(std::uint64_t v, std::size_t n) {
        std::uint8_t* p = grow(n);
        for (std::size_t i = 0; i < n; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
    void i32(std::int32_t v) {
        std::uint8_t* p = grow(4);
        auto u = static_cast<std::uint32_t>(v);
        p[0] = static_cast<std::uint8_t>(u);
        p[1] = static_cast<std::uint8_t>(u >> 8);
        p[2] = static_cast<std::uint8_t>(u >> 16);
        p[3] = static_cast<std::uint8_t>(u >> 24);
    }
    // A record type followed by a 32-bit integer, the commonest pair.
    void recordI32(RecordType t, std::int32_t v) {
        // One bounds check covers all five bytes.
        std::uint8_t* p = grow(5);
        auto u = static_cast<std::uint32_t>(v);
        p[0] = static_cast<std::uint8_t>(t);
        p[1] = static_cast<std::uint8_t>(u);
        p[2] = static_cast<std::uint8_t>(u >> 8);
        p[3] = static_cast<std::uint8_t>(u >> 16);
        p[4] = static_cast<std::uint8_t>(u >> 24);
    }
    void lpString(const std::string& s) {
        if (s.size() > 0x7FFFFFFF) fail("string longer than 2^31 - 1 bytes");
        std::uint32_t n = static_cast<std::uint32_t>(s.size());
        // The prefix holds seven bits a byte, low group first, with the top bit set while more
        // follow. Its size isn't known yet, so the most a 31-bit length can need, five bytes, is
        // reserved along with the text.
        std::uint8_t* p = grow(5 + s.size());
        std::size_t k = 0;
        do {
            std::uint8_t b = n & 0x7F;
            n >>= 7;
            if (n) b |= 0x80;
            p[k++] = b;
        } while (n);
        if (!s.empty()) std::memcpy(p + k, s.data(), s.size());
        // Hands back the prefix bytes not used. A 300-byte string has the prefix AC 02, so k is 2
        // and cur_ steps back by 3, to just after the text.
        cur_ -= 5 - k;
    }

    NodeId checkedNode(Value v) const {
        // Checks the range only, not the kind: a null value also carries node 0 and would pass.
        // Callers make sure first that they hold a reference.
        if (v.node() >= g_.size()) [[unlikely]]
            dangling(v);
        return v.node();
    }
    [[noreturn]] [[gnu::cold]] [[gnu::noinline]] void dangling(Value v) const {
        fail("reference to node " + std::to_string(v.node()) + " of a graph of " +
             std::to_string(g_.size()));
    }

    // ---- object ids, as the formatter hands them out ----
    // Every lookup advances the counter, even for an object already known, except a lookup of
    // the very object asked for last; new objects get the counter's value.
    std::pair<std::int32_t, bool> idOf(NodeId n) {
        // Two references to the same string in a row use up one number; with another lookup
        // between them, the second one costs a number as well. After ids 1 to 3, going back to the
        // object numbered 2 returns 2 but moves the counter from 4 to 5, so the next new object
        // gets 5.
        if (havePrevious_ && previous_ == n) return {ids_[n], false};
        std::int32_t next = counter_++;
        previous_ = n;
        havePrevious_ = true;
        if (ids_[n] != 0) return {ids_[n], false};
        ids_[n] = next;
        return {next, true};
    }
    // A value type written inline is a fresh box each time: a new id, negated.
    std::int32_t valueTypeId() {
        // Forgets the last lookup, so asking again for the same object after an inline value type
        // advances the counter.
        havePrevious_ = false;
        return -(counter_++);
    }
    // Libraries announced so far: one or two per stream, so a flat list.
    const std::int32_t* findLibrary(std::string_view library) const {
        for (const auto& [name, id] : libraries_) {
            if (name == library) return &id;
        }
        return nullptr;
    }
    std::int32_t libraryId(const std::string& library) {
        // No name means id 0, no record and no entry in the list.
        if (library.empty()) return 0;
        if (const std::int32_t* known = findLibrary(library)) return *known;
        // As with inline value types, a new library breaks a repeat of the last object. It also
        // takes its id from the objects' counter, so announcing it earlier or later would shift
        // the ids that follow.
        havePrevious_ = false;
        std::int32_t id = counter_++;
        libraries_.emplace_back(library, id);
        // This writes a whole record, so libraryId may only be called between records, never
        // halfway through one.
        u8(RecordType::BinaryLibrary);
        i32(id);
        lpString(library);
        return id;
    }

    // ---- records ----
    void writeTopLevel(NodeId id) {
        const Node& n = g_.node(id);
        // The id was given when the node was first referred to, and is only read here. The string
        // case is reached just for a string root, since writeRef writes other strings in place and
        // never queues them.
        switch (n.kind) {
            case NodeKind::String:
                u8(RecordType::BinaryObjectString);
                i32(ids_[id]);
                lpString(n.text);
                break;
            case NodeKind::Object:
                writeObject(n, ids_[id], 0);
                break;
            case NodeKind::Array:
                writeArray(n, ids_[id], 0);
                break;
        }
    }

    // The id is that of the object that carried the full class record, and later ClassWithId
    // records point to it. It is negative if that object was an inline value type.
    struct ClassEntry {
        std::size_t hash;  // of the name
        std::int32_t id;
        const ClassInfo* info;
    };

    // Leaves out the name, which the caller has already matched.
    static bool compatible(const ClassInfo& a, const ClassInfo& b) {
        return a.library == b.library && a.typed == b.typed && a.memberNames == b.memberNames &&
               a.memberTypes == b.memberTypes;
    }

    void writeObject(const Node& n, std::int32_t id, int depth) {
        if (!n.classInfo) fail("an object without class information");
        const ClassInfo& info = *n.classInfo;
        // Both counts are checked before the first byte, because the loop over the values indexes
        // memberTypes and the names by the same i.
        if (info.typed && info.memberTypes.size() != info.memberNames.size()) {
            fail("class '" + info.name + "' has " + std::to_string(info.memberNames.size()) +
                 " member names but " + std::to_string(info.memberTypes.size()) + " member types");
        }
        if (n.values.size() != info.memberNames.size()) {
            fail("object of class '" + info.name + "' has " + std::to_string(n.values.size()) +
                 " values for " + std::to_string(info.memberNames.size()) + " members");
        }
        // Fast path: an instance of class metadata already written gets a ClassWithId; its
        // libraries are announced already.
        std::int32_t metadataId = 0;
        // The slot comes from the address, so two ClassInfo objects 256 bytes apart share one.
        // That costs only time: the pointer is compared before the id is used, and a miss falls
        // back to byInfo_.
        InfoSlot& recent =
            recentInfo_[(reinterpret_cast<std::uintptr_t>(&info) >> 4) % recentInfo_.size()];
        if (recent.info == &info) {
            metadataId = recent.id;
        } else {
            for (const auto& [p, mid] : byInfo_) {
                if (p == &info) {
                    metadataId = mid;
                    // Slots are filled only from here. The first instance writes the class record,
                    // the second finds it in byInfo_ and fills the slot, and the third is answered
                    // by the slot.
                    recent = {&info, mid};
                    break;
                }
            }
        }
        // 0 can mean "not found" because no object is ever given that id.
        if (metadataId != 0) {
            recordI32(RecordType::ClassWithId, id);
            i32(metadataId);
        } else {
            // The class's own library comes first, then those of its members in order. That order
            // fixes both the records and their ids.
            std::int32_t lib = info.isSystem() ? 0 : libraryId(info.library);
            if (info.typed) {
                for (const MemberType& mt : info.memberTypes) {
                    // Called for the record it may write; additionalInfo looks the id up again
                    // later, when it is too late to write a library record.
                    if (mt.binaryType == BinaryType::Class) libraryId(mt.library);
                }
            }
            // The formatter keys its table by class name, keeps the first metadata of a name,
            // and writes the full record again for an instance whose members differ.
            const std::size_t hash = std::hash<std::string_view>()(info.name);
            const ClassEntry* known = nullptr;
            for (const ClassEntry& c : classes_) {
                if (c.hash == hash && c.info->name == info.name) {
                    known = &c;
                    break;
                }
            }
            if (known && compatible(*known->info, info)) {
                // Another ClassInfo with the same content. Noting its address under the known id
                // lets its next instance skip the search by name.
                byInfo_.emplace_back(&info, known->id);
                u8(RecordType::ClassWithId);
                i32(id);
                i32(known->id);
            } else {
                // If the name is known but the members differ, nothing is noted, so each further
                // instance of this ClassInfo comes through here and gets a full record.
                if (!known) {
                    classes_.push_back(ClassEntry{hash, id, &info});
                    byInfo_.emplace_back(&info, id);
                }
                writeClassRecord(info, id, lib);
            }
        }
        // Values carry no count or names; a reader takes them in the order of the class record, so
        // exactly one slot per member has to follow.
        for (std::size_t i = 0; i < n.values.size(); ++i) {
            writeSlot(info.typed ? &info.memberTypes[i] : nullptr, n.values[i], depth, info, i);
        }
    }

    void writeClassRecord(const ClassInfo& info, std::int32_t id, std::int32_t lib) {
        RecordType type = info.typed ? (info.isSystem() ? RecordType::SystemClassWithMembersAndTypes
                                                        : RecordType::ClassWithMembersAndTypes)
                                     : (info.isSystem() ? RecordType::SystemClassWithMembers
                                                        : RecordType::ClassWithMembers);
        u8(type);
        i32(id);
        lpString(info.name);
        i32(static_cast<std::int32_t>(info.memberNames.size()));
        for (const auto& name : info.memberNames) lpString(name);
        // Two passes, because the stream holds the type bytes of all members first and then the
        // details of those that have any. For an Int32 and a String member that is two type bytes
        // and then a single 8, the code of Int32.
        if (info.typed) {
            for (const MemberType& mt : info.memberTypes)
                u8(static_cast<std::uint8_t>(mt.binaryType));
            for (const MemberType& mt : info.memberTypes) additionalInfo(mt);
        }
        // System classes have no library field, not even a zero.
        if (!info.isSystem()) i32(lib);
    }

    void additionalInfo(const MemberType& mt) {
        switch (mt.binaryType) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                if (!isValuePrimitive(mt.primitive)) {
                    fail("member type with primitive " + std::string(toString(mt.primitive)));
                }
                u8(static_cast<std::uint8_t>(mt.primitive));
                break;
            case BinaryType::SystemClass:
                lpString(mt.className);
                break;
            case BinaryType::Class:
                lpString(mt.className);
                // Only looks the id up, since a library record written here would land inside the
                // class or array record.
                i32(libraryIdKnown(mt.library));
                break;
            default:
                break;
        }
    }

    std::int32_t libraryIdKnown(const std::string& library) {
        const std::int32_t* known = findLibrary(library);
        // An empty library name is never put in the list, so a Class member type without a library
        // ends here too.
        if (!known) fail("library '" + library + "' was not announced");
        return *known;
    }

    void primitive(PrimitiveType declared, Value v) {
        // There is no conversion between types: an Int16 value in an Int32 slot is refused,
        // however small it is.
        if (!v.isPrimitive() || v.primitiveType() != declared) {
            fail("a value of type " +
                 std::string(v.isPrimitive() ? toString(v.primitiveType())
                                             : (v.isNull() ? "null" : "reference")) +
                 " where " + std::string(toString(declared)) + " is declared");
        }
        rawPrimitive(v);
    }

    void rawPrimitive(Value v) {
        PrimitiveType t = v.primitiveType();
        switch (t) {
            case PrimitiveType::Char: {
                // Writes UTF-8. U+20AC takes the three-byte branch and gives E2 82 AC.
                char32_t c = static_cast<char32_t>(v.bits());
                if (c < 0x80) {
                    u8(static_cast<std::uint8_t>(c));
                } else if (c < 0x800) {
                    u8(static_cast<std::uint8_t>(0xC0 | (c >> 6)));
                    u8(static_cast<std::uint8_t>(0x80 | (c & 0x3F)));
                } else if (c < 0x10000) {
                    u8(static_cast<std::uint8_t>(0xE0 | (c >> 12)));
                    u8(static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F)));
                    u8(static_cast<std::uint8_t>(0x80 | (c & 0x3F)));
                } else if (c <= 0x10FFFF) {
                    u8(static_cast<std::uint8_t>(0xF0 | (c >> 18)));
                    u8(static_cast<std::uint8_t>(0x80 | ((c >> 12) & 0x3F)));
                    u8(static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F)));
                    u8(static_cast<std::uint8_t>(0x80 | (c & 0x3F)));
                } else {
                    fail("Char beyond U+10FFFF");
                }
                break;
            }
            case PrimitiveType::Decimal: {
                // A Decimal carries the index of its text node. Wrapping it as a reference reuses
                // the range check. The text is written without a record type or object id, so the
                // node uses up no number.
                const Node& text = g_.node(checkedNode(Value::ref(v.node())));
                if (!text.isString()) fail("a Decimal whose text node is not a string");
                lpString(text.text);
                break;
            }
            default: {
                std::size_t size = primitiveSize(t);
                // Char and Decimal, which have no fixed size, were handled above, so 0 here means
                // the code can't be written.
                if (size == 0)
                    fail("invalid primitive type " + std::to_string(static_cast<int>(t)));
                // Signed values were widened to 64 bits, and the low bytes are still their two's
                // complement form: an Int16 of -2 is written as FE FF.
                le(v.bits(), size);
            }
        }
    }

    static bool declaresClass(const MemberType* declared) {
        return declared && (declared->binaryType == BinaryType::Class ||
                            declared->binaryType == BinaryType::SystemClass);
    }

    void writeSlot(const MemberType* declared, Value v, int depth, const ClassInfo& owner,
                   std::size_t index) {
        if (declared && declared->binaryType == BinaryType::Primitive) {
            // Int32 and Boolean are written directly when the type matches. Everything else,
            // mismatches included, goes through primitive(), which repeats the check and throws
            // with a message.
            if (v.isPrimitive() && v.primitiveType() == declared->primitive) {
                if (declared->primitive == PrimitiveType::Int32) {
                    i32(static_cast<std::int32_t>(v.bits()));
                    return;
                }
                if (declared->primitive == PrimitiveType::Boolean) {
                    u8(v.bits() ? 1 : 0);
                    return;
                }
            }
            // primitive() doesn't know which member it is writing, so its error is caught here and
            // thrown again with the member and class named.
            try {
                primitive(declared->primitive, v);
            } catch (const FormatError& e) {
                fail(std::string(e.what()) + " (member '" + owner.memberNames[index] +
                     "' of class '" + owner.name + "')");
            }
            return;
        }
        writeRef(declared, v, depth);
    }

    // A non-primitive slot (member or array element).
    void writeRef(const MemberType* declared, Value v, int depth) {
        // Writes a single null; writeArray gathers nulls into runs itself and doesn't pass them
        // on.
        if (v.isNull()) {
            u8(RecordType::ObjectNull);
            return;
        }
        if (v.isPrimitive()) {
            // A primitive carrying its own type code fits only a slot declared Object, or one of
            // an untyped class, where declared is null.
            if (declared && declared->binaryType != BinaryType::Object) {
                fail("a primitive " + std::string(toString(v.primitiveType())) + " where " +
                     std::string(toString(declared->binaryType)) + " is declared");
            }
            u8(RecordType::MemberPrimitiveTyped);
            u8(static_cast<std::uint8_t>(v.primitiveType()));
            rawPrimitive(v);
            return;
        }
        NodeId id = checkedNode(v);
        const Node& n = g_.node(id);
        if (n.isString()) {
            // The first reference holds the string itself, later ones just its id.
            auto [sid, isNew] = idOf(id);
            if (isNew) {
                u8(RecordType::BinaryObjectString);
                i32(sid);
                lpString(n.text);
            } else {
                recordI32(RecordType::MemberReference, sid);
            }
            return;
        }
        // The slot has to name a class for the value to go inline. In an Object slot or an untyped
        // class, the same value type is referenced and queued like any other object.
        if (n.isObject() && n.classInfo && n.classInfo->valueType && declaresClass(declared)) {
            // Top-level objects start at depth 0, so 256 nested levels pass and the next one
            // fails. Without the limit, a value type that contains itself would recurse until the
            // stack ran out.
            if (depth >= kMaxInlineDepth) fail("value types nested in a cycle");
            writeObject(n, valueTypeId(), depth + 1);
            return;
        }
        auto [oid, isNew] = idOf(id);
        // The id is fixed now and the body follows later, so the reference may point forward in
        // the stream.
        if (isNew) queue_.push_back(id);
        recordI32(RecordType::MemberReference, oid);
    }

    void nullRun(std::size_t run) {
        // One null takes one byte, 2 to 255 take two and longer runs take five. The array's length
        // limit keeps the run within 32 bits.
        if (run == 1) {
            u8(RecordType::ObjectNull);
        } else if (run < 256) {
            u8(RecordType::ObjectNullMultiple256);
            u8(static_cast<std::uint8_t>(run));
        } else {
            u8(RecordType::ObjectNullMultiple);
            i32(static_cast<std::int32_t>(run));
        }
    }

    void writeArray(const Node& n, std::int32_t id, int depth) {
        std::size_t count = n.values.size();
        if (count > 0x7FFFFFFF) fail("array longer than 2^31 - 1");
        switch (n.arrayKind) {
            case ArrayKind::SinglePrimitive:
                if (n.elementType.binaryType != BinaryType::Primitive ||
                    !isValuePrimitive(n.elementType.primitive)) {
                    fail("a primitive array without a primitive element type");
                }
                u8(RecordType::ArraySinglePrimitive);
                i32(id);
                i32(static_cast<std::int32_t>(count));
                u8(static_cast<std::uint8_t>(n.elementType.primitive));
                // Elements are bare values with no type or null marks, so each must have exactly
                // the declared type.
                for (Value v : n.values) primitive(n.elementType.primitive, v);
                return;
            case ArrayKind::SingleString:
                u8(RecordType::ArraySingleString);
                i32(id);
                i32(static_cast<std::int32_t>(count));
                break;
            case ArrayKind::SingleObject:
                u8(RecordType::ArraySingleObject);
                i32(id);
                i32(static_cast<std::int32_t>(count));
                break;
            case ArrayKind::Binary: {
                // Has to come before the BinaryArray byte, as additionalInfo below needs the id in
                // the middle of that record.
                if (n.elementType.binaryType == BinaryType::Class) libraryId(n.elementType.library);
                std::size_t rank = n.lengths.size();
                if (rank < 1 || rank > 32) fail("array of rank " + std::to_string(rank));
                std::uint64_t product = 1;
                for (std::int32_t len : n.lengths) {
                    if (len < 0) fail("negative array length");
                    product *= static_cast<std::uint64_t>(len);
                    if (product > count) break;
                }
                if (product != count) {
                    fail("array lengths do not match its " + std::to_string(count) + " elements");
                }
                // Lower bounds are written for these three kinds only; for the others any that are
                // set are ignored.
                bool offset = n.binaryArrayType == BinaryArrayType::SingleOffset ||
                              n.binaryArrayType == BinaryArrayType::JaggedOffset ||
                              n.binaryArrayType == BinaryArrayType::RectangularOffset;
                if (offset && n.lowerBounds.size() != rank)
                    fail("array lower bounds do not match its rank");
                u8(RecordType::BinaryArray);
                i32(id);
                u8(static_cast<std::uint8_t>(n.binaryArrayType));
                i32(static_cast<std::int32_t>(rank));
                for (std::int32_t len : n.lengths) i32(len);
                if (offset) {
                    for (std::int32_t b : n.lowerBounds) i32(b);
                }
                u8(static_cast<std::uint8_t>(n.elementType.binaryType));
                additionalInfo(n.elementType);
                // Primitive elements are written bare here too, without the null runs used below.
                if (n.elementType.binaryType == BinaryType::Primitive) {
                    for (Value v : n.values) primitive(n.elementType.primitive, v);
                    return;
                }
                break;
            }
        }
        // Used even for string and object arrays, whose records don't hold an element type:
        // writeRef judges by it whether a primitive is allowed and whether a value type goes
        // inline.
        const MemberType* declared = &n.elementType;
        std::size_t run = 0;
        // Nulls are counted and written only when a value or the end follows. For null, null, A,
        // null that gives a run of 2, then A, then a single null.
        for (Value v : n.values) {
            if (v.isNull()) {
                ++run;
                continue;
            }
            if (run) nullRun(run);
            run = 0;
            writeRef(declared, v, depth);
        }
        if (run) nullRun(run);
    }

    const Graph& g_;
    std::vector<std::uint8_t>& out_;
    std::uint8_t* cur_ = nullptr;  // next byte to write in out_
    std::uint8_t* end_ = nullptr;  // end of out_
    std::size_t length() const { return static_cast<std::size_t>(cur_ - out_.data()); }
    std::vector<std::int32_t> ids_;
    std::int32_t counter_ = 1;
    NodeId previous_ = 0;
    // Needed because 0 is a valid node id, so previous_ alone can't say "none".
    bool havePrevious_ = false;
    // Names view the graph's strings, which outlive the write.
    std::vector<std::pair<std::string_view, std::int32_t>> libraries_;
    // The first metadata written for each class name (the formatter's table).
    std::vector<ClassEntry> classes_;
    // Metadata already written, by ClassInfo: a handful per stream, so a flat list, with the
    // latest hits by address in front of it.
    std::vector<std::pair<const ClassInfo*, std::int32_t>> byInfo_;
    // An empty slot has a null pointer, which never equals the address of a real ClassInfo.
    struct InfoSlot {
        const ClassInfo* info = nullptr;
        std::int32_t id = 0;
    };
    std::array<InfoSlot, 16> recentInfo_{};
    std::vector<NodeId> queue_;  // objects to write, first come first written
};

}  // namespace

std::vector<std::uint8_t> Writer::write(const Graph& graph) const {
    std::vector<std::uint8_t> out;
    write(graph, out);
    return out;
}

void Writer::write(const Graph& graph, std::vector<std::uint8_t>& out) const {
    try {
        Emitter e(graph, out);
        e.run();
    } catch (...) {
        // After an error the buffer holds half a stream and unused space behind it. Clearing it
        // keeps a caller from taking that for output.
        out.clear();
        throw;
    }
}

}  // namespace mf::nrbf
