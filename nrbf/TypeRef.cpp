/*
 * Spells a TypeRef out as name text and as MemberType descriptors for fields and array elements.
 * Built-in kinds are settled from kind and primitive alone; Class, Struct and Enum share the
 * default branches, which read name and library.
 */
#include "nrbf/TypeRef.h"

namespace mf::nrbf {

std::string TypeRef::fullName() const {
    switch (kind) {
        case Kind::Primitive:
            return "System." + std::string(toString(primitive));
        case Kind::String:
            return "System.String";
        case Kind::Object:
            return "System.Object";
        default:
            return name;
    }
}

std::string TypeRef::qualifiedName() const {
    // With name "MyGame.UserHero" and library "Game" this gives "MyGame.UserHero, Game".
    return fullName() + ", " + (isSystem() ? std::string(kMscorlib) : library);
}

MemberType TypeRef::asMember() const {
    switch (kind) {
        case Kind::Primitive:
            return MemberType::ofPrimitive(primitive);
        case Kind::String:
            return MemberType::ofString();
        case Kind::Object:
            return MemberType::ofObject();
        default:
            // An enum is declared by its own name as well; its underlying primitive plays no part
            // here.
            if (isSystem()) return MemberType::ofSystemClass(name);
            return MemberType::ofClass(name, library);
    }
}

MemberType TypeRef::asArrayMember() const {
    switch (kind) {
        case Kind::Primitive:
            return MemberType::ofPrimitiveArray(primitive);
        case Kind::String:
            return MemberType::ofStringArray();
        case Kind::Object:
            return MemberType::ofObjectArray();
        default:
            // The suffix goes on the name only; the library stays the element's.
            if (isSystem()) return MemberType::ofSystemClass(name + "[]");
            return MemberType::ofClass(name + "[]", library);
    }
}

MemberType TypeRef::asArrayElement() const {
    return asMember();
}

}  // namespace mf::nrbf
