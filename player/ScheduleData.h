#pragma once

// The definition of one real-time countdown (its period, how many equal parts it has, and how it
// starts and ends), read from the content "Managers/TimeSchedule". Not saved: the state of each
// countdown is its ScheduleTask.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "player/ScheduleID.h"

namespace mf {

class AssetError;
class JsonReader;

class ScheduleData {
public:
    ScheduleID id = ScheduleID::None;
    // "days:hours:minutes:seconds"; a field that is not an integer counts as 0.
    std::string strPeriod;
    std::int32_t timeUpCount = 1;
    bool forceFinishFirstTime = false;
    bool autoStart = false;
    bool isFinishWhenNewDay = false;
    bool onlyOnline = false;

    // Computed by Init.
    double totalPeriodSeconds = 0;
    double onePeriodSeconds = 0;

    // Parses the period. False (with the reason) when strPeriod has fewer than four fields or
    // timeUpCount is below 1; the definition then keeps a zero period.
    bool Init(std::string* error = nullptr);

    // The seconds of "d:h:m:s", or -1 when there are fewer than four fields.
    static double ParsePeriod(std::string_view text);
    // The identifier's name, or nullptr for a value that names none (read from a file).
    static const char* KnownName(ScheduleID id);
    // The same for messages: "?" for a value that names none.
    static const char* Name(ScheduleID id);

    static constexpr std::string_view AssetKey = "Managers/TimeSchedule";
    // The definitions of the content; AssetError names the file, the path and the reason.
    static std::vector<ScheduleData> Parse(const JsonReader& asset);
    static std::vector<ScheduleData> LoadContent();
    // Every error of the content, one per bad definition (the content check lists them all).
    static std::vector<AssetError> Validate();
};

}  // namespace mf
