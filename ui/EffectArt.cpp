/*
 * Loads battle effects from JSON, checks them strictly, and draws them as shapes from an effect's
 * age alone. ReadFile is the single parser behind Validate, Read and All, and its first error
 * rejects the whole file. All caches the content folder's effects in the shared instance on first
 * use, and Find looks them up there. Draw keeps no state: the caller supplies the age on each
 * call, and the Span curves turn it into size, width and opacity.
 */
#include "ui/EffectArt.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/AssetLoader.h"
#include "engine/Log.h"

namespace mf {

namespace {
constexpr float kPi = 3.14159265358979f;

// Quadratic ease-out: fast at first, slowing to a stop. Half way through the input it has already
// covered 0.75 of the distance, and inputs outside 0 to 1 are held at the ends.
float EaseOut(float u) {
    u = std::clamp(u, 0.0f, 1.0f);
    return 1 - (1 - u) * (1 - u);
}

// A number, or a pair [from, to].
bool ReadSpan(const nlohmann::json& j, const char* key, EffectArt::Span& out, const std::string& at,
              std::string* error) {
    // A missing key is not an error: out keeps the default it came with. ReadNumber follows the
    // same rule.
    if (!j.contains(key)) return true;
    const auto& v = j[key];
    if (v.is_number()) {
        // A single number gives a constant value over the whole life.
        out.from = out.to = v.get<float>();
        return true;
    }
    if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()) {
        out = {v[0].get<float>(), v[1].get<float>()};
        return true;
    }
    if (error) *error = at + "." + key + ": expected a number or a pair [from, to]";
    return false;
}

// Both limits are inclusive, and out is written only after the value has passed, so a rejected
// number leaves the default in place.
bool ReadNumber(const nlohmann::json& j, const char* key, float& out, float lo, float hi,
                const std::string& at, std::string* error) {
    if (!j.contains(key)) return true;
    if (!j[key].is_number() || j[key].get<float>() < lo || j[key].get<float>() > hi) {
        if (error)
            *error = at + "." + key + ": expected a number from " + std::to_string(lo) + " to " +
                     std::to_string(hi);
        return false;
    }
    out = j[key].get<float>();
    return true;
}

// Shape and colour are required; the other fields fall back to the defaults declared in Part.
std::optional<EffectArt::Part> ReadPart(const nlohmann::json& p, const std::string& at,
                                        std::string* error) {
    using Shape = EffectArt::Part::Shape;
    static const std::map<std::string, Shape> shapes = {{"disc", Shape::Disc},
                                                        {"ring", Shape::Ring},
                                                        {"rays", Shape::Rays},
                                                        {"sparks", Shape::Sparks}};
    EffectArt::Part part;
    // A part that is not an object, a missing or non-text shape and an unknown name all end up as
    // end(), so one check covers them. The object test comes first because the later tests index
    // into the value.
    auto shape = p.is_object() && p.contains("shape") && p["shape"].is_string()
                     ? shapes.find(p["shape"].get<std::string>())
                     : shapes.end();
    if (shape == shapes.end()) {
        if (error) *error = at + ".shape: expected one of disc, ring, rays, sparks";
        return std::nullopt;
    }
    part.shape = shape->second;
    auto color = p.contains("color") && p["color"].is_string()
                     ? ParseColor(p["color"].get<std::string>())
                     : std::nullopt;
    if (!color) {
        if (error) *error = at + ".color: expected a colour such as \"#FFB703\"";
        return std::nullopt;
    }
    part.color = *color;
    // ReadNumber writes floats, so the count passes through a temporary and loses any fraction:
    // 7.9 becomes 7. The lower limit of 1 keeps it positive, which Draw relies on when dividing
    // the circle by it.
    float count = float(part.count);
    if (!ReadSpan(p, "alpha", part.alpha, at, error) ||
        !ReadSpan(p, "radius", part.radius, at, error) ||
        !ReadSpan(p, "width", part.width, at, error) ||
        !ReadSpan(p, "inner", part.inner, at, error) ||
        !ReadNumber(p, "count", count, 1, 64, at, error) ||
        !ReadNumber(p, "turn", part.turn, -3600, 3600, at, error))
        return std::nullopt;
    part.count = int(count);
    return part;
}

// The effects are gathered in a local map and moved to into as the last step, so a failure leaves
// the caller's map untouched. Both into and error may be null.
bool ReadFile(const std::string& dir, std::map<ItemID, EffectArt::Effect>* into,
              std::string* error) {
    const std::string file = dir + "/Art/Effects.json";
    std::ifstream in(file);
    if (!in) {
        if (error) *error = file + ": cannot open";
        return false;
    }
    // With exceptions turned off, malformed JSON comes back as a discarded value, which the next
    // test turns into an ordinary error.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("effects") || !j["effects"].is_array()) {
        if (error) *error = file + ": expected an object with a list \"effects\"";
        return false;
    }
    std::map<ItemID, EffectArt::Effect> read;
    for (size_t k = 0; k < j["effects"].size(); ++k) {
        const auto& e = j["effects"][k];
        // Grows into the path shown in messages, such as effects[2].parts[0].alpha, so the author
        // of the data can find the entry.
        const std::string at = file + ": effects[" + std::to_string(k) + "]";
        auto id = e.is_object() && e.contains("id") && e["id"].is_string()
                      ? ItemIDFromString(e["id"].get<std::string>())
                      : std::nullopt;
        if (!id) {
            if (error) *error = at + ".id: expected an effect ItemID such as \"Merge_fx_meele\"";
            return false;
        }
        // Without this check a second entry with the same id would silently replace the first when
        // it is stored below.
        if (read.count(*id)) {
            if (error)
                *error = at + ".id: \"" + std::string(ItemIDName(*id)) + "\" is already used";
            return false;
        }
        EffectArt::Effect fx;
        if (!ReadNumber(e, "lifetime", fx.lifetime, 0.05f, 10, at, error) ||
            !ReadNumber(e, "rise", fx.rise, -5, 5, at, error))
            return false;
        if (!e.contains("parts") || !e["parts"].is_array() || e["parts"].empty()) {
            if (error) *error = at + ".parts: expected a non-empty list";
            return false;
        }
        for (size_t p = 0; p < e["parts"].size(); ++p) {
            auto part = ReadPart(e["parts"][p], at + ".parts[" + std::to_string(p) + "]", error);
            if (!part) return false;
            fx.parts.push_back(*part);
        }
        if (e.contains("pop")) {
            const auto& p = e["pop"];
            EffectArt::Pop pop;
            const std::string pat = at + ".pop";
            if (!p.is_object() || !ReadNumber(p, "from", pop.from, 0, 4, pat, error) ||
                !ReadNumber(p, "peak", pop.peak, 0, 4, pat, error) ||
                !ReadNumber(p, "peakAt", pop.peakAt, 0, 1, pat, error) ||
                !ReadNumber(p, "settleAt", pop.settleAt, 0, 1, pat, error)) {
                // ReadNumber has already written its own message for a bad field, so only the case
                // of a pop that is not an object needs one here.
                if (error && !p.is_object()) *error = pat + ": expected an object";
                return false;
            }
            // Pop::At tests settleAt first, so settling before the peak would mean the peak is
            // never reached. Equal values are allowed and make the scale jump from the peak to 1.
            if (pop.settleAt < pop.peakAt) {
                if (error) *error = pat + ".settleAt: must not come before peakAt";
                return false;
            }
            fx.pop = pop;
        }
        if (e.contains("sounds")) {
            const auto& s = e["sounds"];
            // An absent or empty list is accepted and leaves the effect silent; a single empty or
            // non-text name rejects the file.
            bool ok = s.is_array();
            for (size_t k2 = 0; ok && k2 < s.size(); ++k2) {
                ok = s[k2].is_string() && !s[k2].get<std::string>().empty();
                if (ok) fx.sounds.push_back(s[k2].get<std::string>());
            }
            if (!ok) {
                if (error) *error = at + ".sounds: expected a list of sound names";
                return false;
            }
        }
        read[*id] = std::move(fx);
    }
    // Runs after all entries are read, since the required effects may stand anywhere in the list.
    for (ItemID id : EffectArt::kRequired)
        if (!read.count(id)) {
            if (error)
                *error = file + ": effects: no effect \"" + std::string(ItemIDName(id)) +
                         "\" (the game emits it)";
            return false;
        }
    if (into) *into = std::move(read);
    return true;
}
}  // namespace

float EffectArt::Span::At(float u) const {
    return from + (to - from) * EaseOut(u);
}

// With from 0.5, peak 1.2, peakAt 0.2 and settleAt 0.5, u 0.1 is half way up and gives 0.5 + 0.7 *
// 0.75 = 1.025; u 0.35 is half way down and gives 1.2 - 0.2 * 0.75 = 1.05; from 0.5 on it is 1.
// The tests for positive lengths avoid dividing by zero when a phase has no duration.
float EffectArt::Pop::At(float u) const {
    if (u >= settleAt) return 1;
    if (u < peakAt) return from + (peak - from) * EaseOut(peakAt > 0 ? u / peakAt : 1);
    const float span = settleAt - peakAt;
    return peak + (1 - peak) * EaseOut(span > 0 ? (u - peakAt) / span : 1);
}

EffectArt& EffectArt::Instance() {
    static EffectArt art;
    return art;
}

bool EffectArt::Validate(const std::string& dir, std::string* error) {
    return ReadFile(dir, nullptr, error);
}

std::map<ItemID, EffectArt::Effect> EffectArt::Read(const std::string& dir) {
    std::map<ItemID, Effect> out;
    if (!ReadFile(dir, &out, nullptr)) out.clear();
    return out;
}

const std::map<ItemID, EffectArt::Effect>& EffectArt::All() {
    if (!loaded_) {
        // Set before reading, so a broken file is tried and logged once and later calls get the
        // empty map instead of reading the disk again.
        loaded_ = true;
        std::string err;
        if (!ReadFile(AssetLoader::Root().string(), &effects_, &err)) {
            Log::Error("{}", err);
            effects_.clear();
        }
    }
    return effects_;
}

const EffectArt::Effect* EffectArt::Find(ItemID id) {
    // Called for its loading side effect. The map is not changed after that, so the pointer
    // returned below stays valid as long as the instance.
    All();
    auto it = effects_.find(id);
    return it == effects_.end() ? nullptr : &it->second;
}

void EffectArt::Draw(DrawList& l, const Effect& fx, Vec2f at, float age, float k) {
    const float u = fx.lifetime > 0 ? age / fx.lifetime : 1;
    // The life is half open: age 0 is drawn, while an age equal to the lifetime or below zero
    // draws nothing.
    if (u < 0 || u >= 1) return;
    const Vec2f c{at.x, at.y + fx.rise * k};
    for (const Part& p : fx.parts) {
        // The file reader puts no limits on alpha, so the clamp keeps values outside 0 to 1 from
        // reaching the colour.
        const Color col = WithAlpha(p.color, std::clamp(p.alpha.At(u), 0.0f, 1.0f));
        const float r = p.radius.At(u) * k, w = p.width.At(u) * k;
        // Turning is eased like the spans and converted to radians: a turn of 90 has reached 67.5
        // degrees at half life.
        const float spin = p.turn * EaseOut(u) * kPi / 180;
        switch (p.shape) {
            case Part::Shape::Disc:
                if (r > 0) l.Circle(c, r, col);
                break;
            case Part::Shape::Ring: {
                if (r <= 0 || w <= 0) break;
                std::vector<Vec2f> ring;
                // The circle is approximated by 32 points, and the final true in the call below
                // joins the last one to the first.
                for (int i = 0; i < 32; ++i) {
                    const float a = 2 * kPi * float(i) / 32;
                    ring.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
                }
                l.Polyline(ring, w, col, true);
                break;
            }
            case Part::Shape::Rays:
            case Part::Shape::Sparks:
                for (int i = 0; i < p.count; ++i) {
                    // Spreads the items evenly around the centre: a count of 8 puts them 45
                    // degrees apart before the spin is added.
                    const float a = 2 * kPi * float(i) / float(p.count) + spin;
                    const Vec2f d{std::cos(a), std::sin(a)};
                    if (p.shape == Part::Shape::Rays) {
                        const float r0 = p.inner.At(u) * k;
                        // A ray disappears once its inner end catches up with its outer end, which
                        // lets rays shrink away outwards.
                        if (r > r0 && w > 0) l.Line(c + d * r0, c + d * r, w, col);
                    } else if (w > 0) {
                        // For sparks the radius span is the distance from the centre and the width
                        // span is the dot's own radius.
                        l.Circle(c + d * r, w, col);
                    }
                }
                break;
        }
    }
}

}  // namespace mf
