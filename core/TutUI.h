#pragma once

// The interface elements the tutorial points at; shared by the tutorial, its items and the events.

#include <cstdint>

namespace mf {

enum class TutUI : std::int32_t {
    BtnBuyRange = 0,
    BtnBuyMeele = 1,
    ChangeMeelePositon = 2,
    MergeMeele = 3,
    BtnStart = 4,
    MergeLineUI = 5,
    ClickBtnShop = 6,
    SelectMap = 7,
    ReceiveMapReward = 8,
    ClosePopupMap = 9,
};

}  // namespace mf
