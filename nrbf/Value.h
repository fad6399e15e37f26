// A single slot of an MS-NRBF value graph: null, a primitive of one of the stream's primitive
// types, or a reference to a node (string, class object or array) owned by a Graph. Sixteen bytes
// and trivially copyable, so member lists and arrays are flat vectors without per-value heap use.
#pragma once

#include <bit>
#include <cstdint>
#include <string_view>

namespace mf::nrbf {

// The stream's primitive type codes (the numbers are the ones written to the stream).
enum class PrimitiveType : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

std::string_view toString(PrimitiveType type);
// True for the codes that may appear as a primitive value (not Null, String or the unused 4).
bool isValuePrimitive(PrimitiveType type);
// Bytes of the fixed-size encoding; 0 for Char (UTF-8, 1 to 4 bytes) and Decimal (a string).
std::size_t primitiveSize(PrimitiveType type);

using NodeId = std::uint32_t;

class Value {
public:
    enum class Kind : std::uint8_t { Null, Primitive, Ref };

    constexpr Value() = default;

    static constexpr Value null() { return Value(); }
    static constexpr Value ref(NodeId node) {
        return Value(Kind::Ref, PrimitiveType::Null, node, 0);
    }
    // Raw form: `bits` holds the value as below (see the typed makers).
    static constexpr Value primitive(PrimitiveType type, std::uint64_t bits) {
        return Value(Kind::Primitive, type, 0, bits);
    }

    static Value boolean(bool v) { return primitive(PrimitiveType::Boolean, v ? 1 : 0); }
    static Value byte(std::uint8_t v) { return primitive(PrimitiveType::Byte, v); }
    static Value sbyte(std::int8_t v) { return signedPrimitive(PrimitiveType::SByte, v); }
    // A UTF-16 code unit or a code point; written as UTF-8.
    static Value character(char32_t v) { return primitive(PrimitiveType::Char, v); }
    static Value int16(std::int16_t v) { return signedPrimitive(PrimitiveType::Int16, v); }
    static Value uint16(std::uint16_t v) { return primitive(PrimitiveType::UInt16, v); }
    static Value int32(std::int32_t v) { return signedPrimitive(PrimitiveType::Int32, v); }
    static Value uint32(std::uint32_t v) { return primitive(PrimitiveType::UInt32, v); }
    static Value int64(std::int64_t v) { return signedPrimitive(PrimitiveType::Int64, v); }
    static Value uint64(std::uint64_t v) { return primitive(PrimitiveType::UInt64, v); }
    static Value single(float v) {
        return primitive(PrimitiveType::Single, std::bit_cast<std::uint32_t>(v));
    }
    static Value float64(double v) {
        return primitive(PrimitiveType::Double, std::bit_cast<std::uint64_t>(v));
    }
    // Ticks of 100 ns.
    static Value timeSpan(std::int64_t ticks) {
        return signedPrimitive(PrimitiveType::TimeSpan, ticks);
    }
    // The stream's 64-bit form as is: ticks in the low 62 bits, the kind in the top two.
    static Value dateTime(std::uint64_t raw) { return primitive(PrimitiveType::DateTime, raw); }
    // Decimal values are kept as their invariant text in a string node of the graph
    // (see Graph::addDecimal).
    static constexpr Value decimal(NodeId textNode) {
        return Value(Kind::Primitive, PrimitiveType::Decimal, textNode, 0);
    }

    Kind kind() const { return kind_; }
    bool isNull() const { return kind_ == Kind::Null; }
    bool isPrimitive() const { return kind_ == Kind::Primitive; }
    bool isRef() const { return kind_ == Kind::Ref; }
    PrimitiveType primitiveType() const { return type_; }
    NodeId node() const { return node_; }
    std::uint64_t bits() const { return bits_; }

    // Checked accessors: a value of another kind or type throws FormatError naming both.
    bool asBool() const { return expect(PrimitiveType::Boolean), bits_ != 0; }
    std::uint8_t asByte() const;
    std::int8_t asSByte() const;
    char32_t asChar() const;
    std::int16_t asInt16() const;
    std::uint16_t asUInt16() const;
    std::int32_t asInt32() const {
        return expect(PrimitiveType::Int32), static_cast<std::int32_t>(bits_);
    }
    std::uint32_t asUInt32() const;
    std::int64_t asInt64() const {
        return expect(PrimitiveType::Int64), static_cast<std::int64_t>(bits_);
    }
    std::uint64_t asUInt64() const;
    float asSingle() const;
    double asDouble() const;
    std::int64_t asTimeSpan() const;
    std::uint64_t asDateTime() const;
    NodeId asRef() const {
        if (kind_ != Kind::Ref) [[unlikely]]
            notARef();
        return node_;
    }

    // Same kind, type and bits (doubles compare by bit pattern, so NaN equals itself).
    friend bool operator==(const Value& a, const Value& b) {
        return a.kind_ == b.kind_ && a.type_ == b.type_ && a.node_ == b.node_ && a.bits_ == b.bits_;
    }

private:
    constexpr Value(Kind kind, PrimitiveType type, NodeId node, std::uint64_t bits)
        : kind_(kind), type_(type), node_(node), bits_(bits) {}
    static constexpr Value signedPrimitive(PrimitiveType type, std::int64_t v) {
        return primitive(type, static_cast<std::uint64_t>(v));
    }
    void expect(PrimitiveType type) const {
        if (kind_ != Kind::Primitive || type_ != type) [[unlikely]]
            mismatch(type);
    }
    [[noreturn]] [[gnu::cold]] void mismatch(PrimitiveType type) const;
    [[noreturn]] [[gnu::cold]] void notARef() const;

    Kind kind_ = Kind::Null;
    PrimitiveType type_ = PrimitiveType::Null;
    NodeId node_ = 0;
    std::uint64_t bits_ = 0;
};

}  // namespace mf::nrbf
