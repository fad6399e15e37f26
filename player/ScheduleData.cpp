/*
 * Turns the countdown definitions of the content into checked ScheduleData values. ParseOne reads
 * one entry, refuses a repeated id and calls Init, which derives the period lengths from the text
 * and the count. Parse and LoadContent let the first AssetError out, while Validate runs the same
 * steps but collects the errors and goes on to the next entry.
 */
#include "player/ScheduleData.h"

#include <charconv>

#include "engine/AssetLoader.h"
#include "engine/JsonReader.h"

namespace mf {

namespace {

// An integer field, or 0 when it is not one.
double Field(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    std::int64_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole field must be used up, so "5x" counts as 0, as does a number too large for 64
    // bits.
    if (ec != std::errc() || end != s.data() + s.size()) return 0;
    return double(v);
}

}  // namespace

const char* ScheduleData::KnownName(ScheduleID id) {
    switch (id) {
        case ScheduleID::None:
            return "None";
        case ScheduleID::DailyReward:
            return "DailyReward";
        case ScheduleID::AdsWatchToday:
            return "AdsWatchToday";
        case ScheduleID::AdsWatchDelay:
            return "AdsWatchDelay";
    }
    return nullptr;
}

const char* ScheduleData::Name(ScheduleID id) {
    const char* name = KnownName(id);
    return name ? name : "?";
}

double ScheduleData::ParsePeriod(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t colon = text.find(':', start);
        // The last field has no colon after it; npos as the length then takes the rest of the
        // text.
        parts.push_back(
            text.substr(start, colon == std::string_view::npos ? colon : colon - start));
        if (colon == std::string_view::npos) break;
        start = colon + 1;
    }
    if (parts.size() < 4) return -1;
    // "1:2:30:0" gives 86400 + 7200 + 1800 = 95400 seconds. Fields after the fourth are ignored.
    return Field(parts[0]) * 86400 + Field(parts[1]) * 3600 + Field(parts[2]) * 60 +
           Field(parts[3]);
}

bool ScheduleData::Init(std::string* error) {
    // Cleared first, so a failed call on a reused definition leaves no earlier period behind.
    totalPeriodSeconds = onePeriodSeconds = 0;
    const double total = ParsePeriod(strPeriod);
    if (total < 0) {
        if (error) *error = "strPeriod \"" + strPeriod + "\" needs four fields d:h:m:s";
        return false;
    }
    if (timeUpCount < 1) {
        if (error) *error = "timeUpCount must be at least 1, not " + std::to_string(timeUpCount);
        return false;
    }
    totalPeriodSeconds = total;
    // The count was checked above, so this cannot divide by zero: a day in 4 parts gives 21600
    // seconds each.
    onePeriodSeconds = total / timeUpCount;
    return true;
}

namespace {

// One definition; `before` holds the ones read so far (an id may be defined once).
ScheduleData ParseOne(const JsonReader& e, const std::vector<ScheduleData>& before) {
    // None is left out of the accepted names, since it stands for no schedule.
    static const std::vector<std::pair<std::string_view, ScheduleID>> names = {
        {"DailyReward", ScheduleID::DailyReward},
        {"AdsWatchToday", ScheduleID::AdsWatchToday},
        {"AdsWatchDelay", ScheduleID::AdsWatchDelay}};
    e.RejectUnknownKeys({"id", "strPeriod", "timeUpCount", "forceFinishFirstTime", "autoStart",
                         "isFinishWhenNewDay", "onlyOnline"});
    ScheduleData d;
    d.id = e.Child("id").AsEnum(names, false);
    for (const ScheduleData& o : before)
        if (o.id == d.id)
            e.Child("id").Fail(std::string("schedule ") + ScheduleData::Name(d.id) +
                               " is defined twice");
    e.Read("strPeriod", d.strPeriod);
    d.timeUpCount = e.Get<std::int32_t>("timeUpCount");
    d.forceFinishFirstTime = e.Get("forceFinishFirstTime", false);
    d.autoStart = e.Get("autoStart", false);
    d.isFinishWhenNewDay = e.Get("isFinishWhenNewDay", false);
    d.onlyOnline = e.Get("onlyOnline", false);
    std::string why;
    if (!d.Init(&why)) {
        // Init returns only a text, so the period is parsed again to choose the field the error
        // points at. Init tests the period first, so strPeriod is named when both are bad.
        const bool period = ScheduleData::ParsePeriod(d.strPeriod) < 0;
        e.Child(period ? "strPeriod" : "timeUpCount").Fail(why);
    }
    return d;
}

}  // namespace

std::vector<ScheduleData> ScheduleData::Parse(const JsonReader& asset) {
    asset.RejectUnknownKeys({"scheduleDatas"});
    std::vector<ScheduleData> out;
    for (const JsonReader& e : asset.Child("scheduleDatas").Elements())
        out.push_back(ParseOne(e, out));
    return out;
}

std::vector<AssetError> ScheduleData::Validate() {
    std::vector<AssetError> errors;
    try {
        const JsonReader asset = AssetLoader::Load(AssetKey);
        asset.RejectUnknownKeys({"scheduleDatas"});
        std::vector<ScheduleData> good;
        for (const JsonReader& e : asset.Child("scheduleDatas").Elements()) {
            try {
                // Only definitions that passed are compared for duplicates, so an id whose first
                // definition failed may be defined again without a second error.
                good.push_back(ParseOne(e, good));
            } catch (const AssetError& err) {
                errors.push_back(err);
            }
        }
    } catch (const AssetError& err) {
        // Reached when the asset as a whole fails, such as on an unknown top-level key; an entry's
        // own AssetError is caught inside the loop.
        errors.push_back(err);
    }
    return errors;
}

std::vector<ScheduleData> ScheduleData::LoadContent() {
    return Parse(AssetLoader::Load(AssetKey));
}

}  // namespace mf
