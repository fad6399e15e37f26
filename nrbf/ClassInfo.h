// The metadata of a class record: the class's name, its library, its members' names and (for the
// typed record forms) each member's declared type. Instances of one class share one ClassInfo.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "nrbf/Value.h"

namespace mf::nrbf {

// The stream's BinaryType codes: how a member (or an array's element) is declared.
enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

std::string_view toString(BinaryType type);

// The declared type of a member: the BinaryType and its additional information.
struct MemberType {
    BinaryType binaryType = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Null;  // Primitive and PrimitiveArray
    std::string className;                          // SystemClass and Class
    std::string library;                            // Class (the library's full name)

    static MemberType ofPrimitive(PrimitiveType t) { return {BinaryType::Primitive, t, {}, {}}; }
    static MemberType ofString() { return {BinaryType::String, PrimitiveType::Null, {}, {}}; }
    static MemberType ofObject() { return {BinaryType::Object, PrimitiveType::Null, {}, {}}; }
    static MemberType ofSystemClass(std::string name) {
        return {BinaryType::SystemClass, PrimitiveType::Null, std::move(name), {}};
    }
    static MemberType ofClass(std::string name, std::string library) {
        return {BinaryType::Class, PrimitiveType::Null, std::move(name), std::move(library)};
    }
    static MemberType ofObjectArray() {
        return {BinaryType::ObjectArray, PrimitiveType::Null, {}, {}};
    }
    static MemberType ofStringArray() {
        return {BinaryType::StringArray, PrimitiveType::Null, {}, {}};
    }
    static MemberType ofPrimitiveArray(PrimitiveType t) {
        return {BinaryType::PrimitiveArray, t, {}, {}};
    }

    friend bool operator==(const MemberType&, const MemberType&) = default;
};

struct ClassInfo {
    std::string name;     // full type name, e.g. "System.Collections.Generic.List`1[[...]]"
    std::string library;  // full library name; empty for a system class (mscorlib)
    std::vector<std::string> memberNames;
    // One per member for the typed records (ClassWithMembersAndTypes and its system form);
    // empty for the untyped ones (ClassWithMembers, SystemClassWithMembers), whose members the
    // writer then sends in their self-describing forms.
    std::vector<MemberType> memberTypes;
    bool typed = true;
    // Value types (structs, enums) are written inline where they occur; reference types are
    // written once, after the object that first refers to them, and referred to by id.
    bool valueType = false;

    bool isSystem() const { return library.empty(); }
    // Index of the member called `name`, or -1.
    int indexOf(std::string_view member) const;

    friend bool operator==(const ClassInfo&, const ClassInfo&) = default;
};

using ClassInfoPtr = std::shared_ptr<const ClassInfo>;

}  // namespace mf::nrbf
