#include "nrbf/DotNet.h"

#include "nrbf/FormatError.h"

namespace mf::nrbf {

std::string DotNet::listName(const TypeRef& element) {
    return "System.Collections.Generic.List`1[[" + element.qualifiedName() + "]]";
}

std::string DotNet::dictionaryName(const TypeRef& key, const TypeRef& value) {
    return "System.Collections.Generic.Dictionary`2[[" + key.qualifiedName() + "],[" +
           value.qualifiedName() + "]]";
}

std::string DotNet::keyValuePairName(const TypeRef& key, const TypeRef& value) {
    return "System.Collections.Generic.KeyValuePair`2[[" + key.qualifiedName() + "],[" +
           value.qualifiedName() + "]]";
}

TypeRef DotNet::listType(const TypeRef& element) {
    return TypeRef::classType(listName(element), "");
}

TypeRef DotNet::dictionaryType(const TypeRef& key, const TypeRef& value) {
    return TypeRef::classType(dictionaryName(key, value), "");
}

TypeRef DotNet::keyValuePairType(const TypeRef& key, const TypeRef& value) {
    return TypeRef::structType(keyValuePairName(key, value), "");
}

ClassInfoPtr DotNet::classInfo(const TypeRef&,
                               const std::vector<std::pair<std::string, TypeRef>>&) {
    throw FormatError("not implemented yet");
}
Value DotNet::object(const TypeRef&, const std::vector<std::pair<std::string, TypeRef>>&,
                     std::vector<Value>) {
    throw FormatError("not implemented yet");
}
Value DotNet::enumValue(const TypeRef&, std::int64_t) {
    throw FormatError("not implemented yet");
}
Value DotNet::list(const TypeRef&, std::vector<Value>, std::int32_t, std::int32_t) {
    throw FormatError("not implemented yet");
}
Value DotNet::list(const TypeRef&, std::vector<Value>) {
    throw FormatError("not implemented yet");
}
Value DotNet::dictionary(const TypeRef&, const TypeRef&, std::vector<std::pair<Value, Value>>,
                         std::int32_t, std::int32_t) {
    throw FormatError("not implemented yet");
}
Value DotNet::dictionary(const TypeRef&, const TypeRef&, std::vector<std::pair<Value, Value>>) {
    throw FormatError("not implemented yet");
}
Value DotNet::defaultComparer(const TypeRef&) {
    throw FormatError("not implemented yet");
}
ListView DotNet::readList(const Graph&, Value) {
    throw FormatError("not implemented yet");
}
DictionaryView DotNet::readDictionary(const Graph&, Value) {
    throw FormatError("not implemented yet");
}
std::int64_t DotNet::readEnum(const Graph&, Value) {
    throw FormatError("not implemented yet");
}
std::int32_t DotNet::listCapacityAfterAdds(std::int32_t) {
    return 0;
}
std::int32_t DotNet::dictionaryHashSizeAfterAdds(std::int32_t) {
    return 0;
}
std::int32_t DotNet::hashPrime(std::int32_t) {
    return 0;
}
Value DotNet::zeroOf(const TypeRef&) {
    return {};
}
Value DotNet::emptyArray(const TypeRef&) {
    return {};
}
Value DotNet::array(const TypeRef&, std::vector<Value>) {
    return {};
}

}  // namespace mf::nrbf
