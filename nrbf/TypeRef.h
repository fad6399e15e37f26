// A .NET type as the BinaryFormatter names and declares it: used to build the assembly-qualified
// names of generic platform classes (List`1[[...]]) and the member type information of fields.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "nrbf/ClassInfo.h"
#include "nrbf/Value.h"

namespace mf::nrbf {

// The platform library, spelled as the formatter spells it.
inline constexpr std::string_view kMscorlib =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

struct TypeRef {
    enum class Kind : std::uint8_t {
        Primitive,  // System.Int32 ...
        String,     // System.String
        Object,     // System.Object
        Class,      // a reference type
        Struct,     // a value type with fields (written inline)
        Enum,       // an enumeration: a value type with the one member value__
    };

    Kind kind = Kind::Object;
    PrimitiveType primitive = PrimitiveType::Null;  // Primitive; also the underlying type of Enum
    std::string name;                               // full name, e.g. "MyGame.UserHero"
    std::string library;                            // full library name; "" for mscorlib

    static TypeRef of(PrimitiveType t) { return {Kind::Primitive, t, {}, {}}; }
    static TypeRef string() { return {Kind::String, PrimitiveType::Null, {}, {}}; }
    static TypeRef object() { return {Kind::Object, PrimitiveType::Null, {}, {}}; }
    static TypeRef classType(std::string name, std::string library) {
        return {Kind::Class, PrimitiveType::Null, std::move(name), std::move(library)};
    }
    static TypeRef structType(std::string name, std::string library) {
        return {Kind::Struct, PrimitiveType::Null, std::move(name), std::move(library)};
    }
    static TypeRef enumType(std::string name, std::string library,
                            PrimitiveType underlying = PrimitiveType::Int32) {
        return {Kind::Enum, underlying, std::move(name), std::move(library)};
    }

    bool isSystem() const { return kind <= Kind::Object || library.empty(); }
    bool isValueType() const {
        return kind == Kind::Primitive || kind == Kind::Struct || kind == Kind::Enum;
    }
    // "System.Int32", "System.String", "MyGame.UserHero" ...
    std::string fullName() const;
    // "System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089"
    std::string qualifiedName() const;
    // The library the formatter records for this type ("" = system).
    const std::string& libraryName() const { return library; }

    // The member type information of a field of this type.
    MemberType asMember() const;
    // ... of a field of type T[].
    MemberType asArrayMember() const;
    // The element type a BinaryArray of T[] declares.
    MemberType asArrayElement() const;

    friend bool operator==(const TypeRef&, const TypeRef&) = default;
};

}  // namespace mf::nrbf
