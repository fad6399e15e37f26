// Template members of RecordCodec.
#pragma once

#include <type_traits>

#include "nrbf/Reader.h"
#include "nrbf/Writer.h"
#include "player/LayoutCodec.h"

namespace mf {

template <>
inline std::string_view RecordCodec::TypeName<UserData>() {
    return "UserData";
}
template <>
inline std::string_view RecordCodec::TypeName<ScheduleTaskList>() {
    return "ScheduleTask";
}
template <>
inline std::string_view RecordCodec::TypeName<CollectionData>() {
    return "CollectionData";
}
template <>
inline std::string_view RecordCodec::TypeName<DailyRewardPersistentData>() {
    return "DailyRewardPersistentData";
}
template <>
inline std::string_view RecordCodec::TypeName<UserShopData>() {
    return "UserShopData";
}
template <>
inline std::string_view RecordCodec::TypeName<UserSpinTalent>() {
    return "UserSpinTalent";
}

template <class T>
void RecordCodec::Encode(const T& record, std::vector<std::uint8_t>& out) {
    if constexpr (std::is_same_v<T, UserData>)
        if (LayoutCodec::Encode(record, out)) return;
    EncodeByGraph(record, out);
}

template <class T>
void RecordCodec::EncodeByGraph(const T& record, std::vector<std::uint8_t>& out) {
    nrbf::Graph& g = ScratchGraph(Scratch::Encode);
    g.clear();
    ToGraph(record, g);
    nrbf::Writer().write(g, out);
}

template <class T>
std::vector<std::uint8_t> RecordCodec::Encode(const T& record) {
    std::vector<std::uint8_t> out;
    Encode(record, out);
    return out;
}

template <class T>
T RecordCodec::Decode(std::span<const std::uint8_t> bytes) {
    if constexpr (std::is_same_v<T, UserData>) {
        UserData out;
        if (LayoutCodec::Decode(bytes, out)) return out;
    }
    return DecodeByGraph<T>(bytes);
}

template <class T>
T RecordCodec::DecodeByGraph(std::span<const std::uint8_t> bytes) {
    nrbf::Graph& g = ScratchGraph(Scratch::Decode);
    // A large or hostile file may leave a big graph behind; it is not kept for the next read.
    struct Trim {
        nrbf::Graph& g;
        ~Trim() {
            if (g.size() > kScratchNodes) g = nrbf::Graph();
        }
    } trim{g};
    nrbf::Reader().read(bytes, g);
    T out{};
    FromGraph(g, out);
    return out;
}

}  // namespace mf
