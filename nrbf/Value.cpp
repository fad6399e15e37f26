/*
 * Classifies primitive types and reads a Value's payload back in its exact C++ type. Every
 * accessor here passes the type it needs to expect before it converts the shared 64-bit bits_, so
 * no accessor converts between numeric types on request. mismatch and notARef turn a wrong kind
 * into a FormatError, naming types through toString.
 */
#include "nrbf/Value.h"

#include <bit>
#include <string>

#include "nrbf/FormatError.h"

namespace mf::nrbf {

std::string_view toString(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
            return "Boolean";
        case PrimitiveType::Byte:
            return "Byte";
        case PrimitiveType::Char:
            return "Char";
        case PrimitiveType::Decimal:
            return "Decimal";
        case PrimitiveType::Double:
            return "Double";
        case PrimitiveType::Int16:
            return "Int16";
        case PrimitiveType::Int32:
            return "Int32";
        case PrimitiveType::Int64:
            return "Int64";
        case PrimitiveType::SByte:
            return "SByte";
        case PrimitiveType::Single:
            return "Single";
        case PrimitiveType::TimeSpan:
            return "TimeSpan";
        case PrimitiveType::DateTime:
            return "DateTime";
        case PrimitiveType::UInt16:
            return "UInt16";
        case PrimitiveType::UInt32:
            return "UInt32";
        case PrimitiveType::UInt64:
            return "UInt64";
        case PrimitiveType::Null:
            return "Null";
        case PrimitiveType::String:
            return "String";
    }
    // Reached by a number that matches no enumerator, so an error message can still be built for
    // it.
    return "unknown";
}

bool isValuePrimitive(PrimitiveType type) {
    // Tests the raw number, so values outside the enumerators get an answer too: 0, 4 and anything
    // from 17 up give false.
    auto n = static_cast<unsigned>(type);
    return n >= 1 && n <= 16 && n != 4;
}

std::size_t primitiveSize(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte:
            return 1;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16:
            return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single:
            return 4;
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
            return 8;
        default:
            // Zero means no fixed width, not an empty value: Char and Decimal end up here along
            // with Null and String, so a caller must not multiply a count by it unchecked.
            return 0;
    }
}

void Value::mismatch(PrimitiveType type) const {
    // type_ is consulted only for a value that is neither null nor a reference; mismatch(Byte) on
    // an Int32 reports "expected a value of type Byte, found Int32".
    std::string found = kind_ == Kind::Null  ? "null"
                        : kind_ == Kind::Ref ? "an object reference"
                                             : std::string(toString(type_));
    throw FormatError("expected a value of type " + std::string(toString(type)) + ", found " +
                      found);
}

std::uint8_t Value::asByte() const {
    return expect(PrimitiveType::Byte), static_cast<std::uint8_t>(bits_);
}
std::int8_t Value::asSByte() const {
    // Only the low byte counts and its top bit is the sign: 0xFF reads as -1, however the upper
    // bits were filled.
    return expect(PrimitiveType::SByte), static_cast<std::int8_t>(bits_);
}
char32_t Value::asChar() const {
    return expect(PrimitiveType::Char), static_cast<char32_t>(bits_);
}
std::int16_t Value::asInt16() const {
    return expect(PrimitiveType::Int16), static_cast<std::int16_t>(bits_);
}
std::uint16_t Value::asUInt16() const {
    return expect(PrimitiveType::UInt16), static_cast<std::uint16_t>(bits_);
}
std::uint32_t Value::asUInt32() const {
    return expect(PrimitiveType::UInt32), static_cast<std::uint32_t>(bits_);
}
std::uint64_t Value::asUInt64() const {
    return expect(PrimitiveType::UInt64), bits_;
}
float Value::asSingle() const {
    // The pattern sits in the low 32 bits, and bit_cast needs equal sizes, hence the narrowing
    // first. 0x3F800000 gives 1.0f, where a numeric cast would give 1065353216.
    return expect(PrimitiveType::Single), std::bit_cast<float>(static_cast<std::uint32_t>(bits_));
}
double Value::asDouble() const {
    return expect(PrimitiveType::Double), std::bit_cast<double>(bits_);
}
std::int64_t Value::asTimeSpan() const {
    return expect(PrimitiveType::TimeSpan), static_cast<std::int64_t>(bits_);
}
std::uint64_t Value::asDateTime() const {
    // Handed out as the raw 64 bits; the format packs a kind into them beside the ticks, so this
    // is not a plain tick count.
    return expect(PrimitiveType::DateTime), bits_;
}
void Value::notARef() const {
    // Call only when the value is not a reference: anything but null is described by type_.
    throw FormatError(std::string("expected an object reference, found ") +
                      (kind_ == Kind::Null ? "null" : std::string(toString(type_))));
}

}  // namespace mf::nrbf
