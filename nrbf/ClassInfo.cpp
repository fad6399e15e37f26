/*
 * Gives BinaryType codes readable names and finds a class member's position by its name.
 */
#include "nrbf/ClassInfo.h"

namespace mf::nrbf {

std::string_view toString(BinaryType type) {
    switch (type) {
        case BinaryType::Primitive:
            return "Primitive";
        case BinaryType::String:
            return "String";
        case BinaryType::Object:
            return "Object";
        case BinaryType::SystemClass:
            return "SystemClass";
        case BinaryType::Class:
            return "Class";
        case BinaryType::ObjectArray:
            return "ObjectArray";
        case BinaryType::StringArray:
            return "StringArray";
        case BinaryType::PrimitiveArray:
            return "PrimitiveArray";
    }
    // Reached by a value outside 0..7, which a cast from a raw byte can produce.
    return "unknown";
}

int ClassInfo::indexOf(std::string_view member) const {
    // The comparison is exact, including case, and the first match wins if a name is repeated.
    for (std::size_t i = 0; i < memberNames.size(); ++i) {
        if (memberNames[i] == member) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace mf::nrbf
