/*
 * Turns a skeleton document into a SkeletonData, stopping with an AssetError at the first thing
 * that doesn't fit. LoadFile reads the text, ParseText turns it into JSON, and Parse walks it
 * through a Reader that carries the path of the current value for messages. Sections are read in
 * the order bones, slots, skins, events, clips, because each one resolves names into indices of
 * those before it. Data under construction stays local to Parse, so a failure leaves no half-built
 * skeleton with the caller.
 */
#include "engine/skeleton/SkeletonJson.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace mf {

namespace {

using nlohmann::json;

// Walks the document keeping the JSON-pointer path of the value being read.
class Reader {
public:
    // Keeps a reference to source, so the string must outlive the Reader; Parse meets this by
    // using its own parameter.
    Reader(const std::string& source) : source_(source) {}

    // Being noreturn lets callers go on as if the check had passed: Curve ends in a Fail with no
    // return after it, and others dereference the value on the next line.
    [[noreturn]] void Fail(const std::string& path, const std::string& reason) const {
        throw AssetError(source_, path, reason);
    }

    // Member key of obj, or nullptr when absent; obj itself must be an object (a key frame or a
    // bone written as a number or a list is an error, not a frame of defaults).
    const json* Find(const json& obj, const std::string& path, const char* key) const {
        if (!obj.is_object()) Fail(path, std::string("expected an object, found ") + KindName(obj));
        auto it = obj.find(key);
        // The pointer leads into obj and lives only as long as the document. A key present with
        // the value null is not absent: OptString accepts it, while Number, ColorOf and Array
        // reject it.
        return it == obj.end() ? nullptr : &*it;
    }

    // Wording for "found ..." messages. Signed, unsigned and floating values have separate type
    // tags, so they share the default branch.
    static const char* KindName(const json& v) {
        switch (v.type()) {
            case json::value_t::null:
                return "null";
            case json::value_t::object:
                return "an object";
            case json::value_t::array:
                return "an array";
            case json::value_t::string:
                return "a string";
            case json::value_t::boolean:
                return "a boolean";
            default:
                return "a number";
        }
    }

    // Counterpart of Find for keys that must exist. The error path is that of the enclosing
    // object, as the missing key has no place of its own.
    const json& Member(const json& obj, const std::string& path, const char* key) const {
        if (!obj.is_object()) Fail(path, std::string("expected an object, found ") + KindName(obj));
        auto it = obj.find(key);
        if (it == obj.end()) Fail(path, std::string("missing \"") + key + "\"");
        return *it;
    }

    // For names and other required text. Rejecting "" here lets the rest of the loader use an
    // empty string to mean "not given".
    std::string String(const json& obj, const std::string& path, const char* key) const {
        const json& v = Member(obj, path, key);
        if (!v.is_string()) Fail(path + "/" + key, "expected a string");
        std::string s = v.get<std::string>();
        if (s.empty()) Fail(path + "/" + key, "must not be empty");
        return s;
    }

    // An absent key, null and "" all come back as an empty string, so callers need only test
    // empty().
    std::string OptString(const json& obj, const std::string& path, const char* key) const {
        const json* it = Find(obj, path, key);
        if (!it || it->is_null()) return {};
        if (!it->is_string()) Fail(path + "/" + key, "expected a string or null");
        return it->get<std::string>();
    }

    // Reads a number, returning def when the key is absent; with required set, absence fails and
    // def is never used.
    float Number(const json& obj, const std::string& path, const char* key, float def,
                 bool required = false) const {
        const json* it = Find(obj, path, key);
        if (!it) {
            if (required) Fail(path, std::string("missing \"") + key + "\"");
            return def;
        }
        if (!it->is_number())
            Fail(path + "/" + key, std::string("expected a number, found ") + KindName(*it));
        double d = it->get<double>();
        // Checked as a double, before narrowing to float. The limit of 1e7 also keeps ReadClip's
        // conversion of an event's number to int within range.
        if (!std::isfinite(d) || std::fabs(d) > 1e7) Fail(path + "/" + key, "number out of range");
        return float(d);
    }

    // An absent key gives def, but a present one must be a string that FromHex accepts; a bad
    // colour never falls back to def.
    Color ColorOf(const json& obj, const std::string& path, const char* key, Color def) const {
        const json* it = Find(obj, path, key);
        if (!it) return def;
        if (!it->is_string())
            Fail(path + "/" + key, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        auto c = Color::FromHex(it->get<std::string>());
        if (!c) Fail(path + "/" + key, "bad colour \"" + it->get<std::string>() + "\"");
        return *c;
    }

    const json& Array(const json& obj, const std::string& path, const char* key,
                      bool required) const {
        // Static because the function returns a reference: a local empty array would be gone by
        // the time the caller loops over it. An absent optional list thus becomes a loop of no
        // steps.
        static const json empty = json::array();
        const json* it = Find(obj, path, key);
        if (!it) {
            if (required) Fail(path, std::string("missing \"") + key + "\"");
            return empty;
        }
        if (!it->is_array())
            Fail(path + "/" + key, std::string("expected an array, found ") + KindName(*it));
        return *it;
    }

    // Absent, null and "" all mean linear, so a key frame needs a curve only when it is stepped.
    SkeletonCurve Curve(const json& key, const std::string& path) const {
        std::string c = OptString(key, path, "curve");
        if (c.empty() || c == "linear") return SkeletonCurve::Linear;
        if (c == "stepped") return SkeletonCurve::Stepped;
        Fail(path + "/curve", "unknown curve \"" + c + "\" (linear or stepped)");
    }

    // Key times must rise and lie inside the clip.
    template <class Key>
    void CheckTimes(const std::vector<Key>& keys, const std::string& path, float duration) const {
        // The index in the message matches the document because callers push one key per array
        // element, in order. Equal neighbours are allowed: in a clip of length 1, times 0, 0.5,
        // 0.5, 1 pass, while 0, 0.5, 0.4 fail at index 2. The 1e-4 slack lets a last key rounded
        // slightly past the end through.
        for (std::size_t i = 0; i < keys.size(); ++i) {
            std::string p = path + "/" + std::to_string(i) + "/time";
            if (keys[i].time < 0 || keys[i].time > duration + 1e-4f)
                Fail(p, "time outside the clip (0.." + std::to_string(duration) + ")");
            if (i > 0 && keys[i].time < keys[i - 1].time) Fail(p, "key times must not decrease");
        }
    }

private:
    // A reference, not a copy; see the constructor.
    const std::string& source_;
};

// Reads the fields common to all shapes, then those of the named shape. Fields belonging to
// another shape are ignored, not reported. The name comes from the caller, since in the document
// it is the key and not a member of j.
SkeletonAttachment ReadAttachment(const Reader& r, const json& j, const std::string& path,
                                  const std::string& name) {
    SkeletonAttachment a;
    a.name = name;
    if (!j.is_object()) r.Fail(path, "expected an attachment object");
    std::string shape = r.String(j, path, "shape");
    a.x = r.Number(j, path, "x", 0);
    a.y = r.Number(j, path, "y", 0);
    a.rotation = r.Number(j, path, "rotation", 0);
    a.color = r.ColorOf(j, path, "color", Color());
    a.outline = r.ColorOf(j, path, "outline", Color(0, 0, 0, 1));
    a.outlineWidth = r.Number(j, path, "outlineWidth", 0);
    if (a.outlineWidth < 0) r.Fail(path + "/outlineWidth", "must not be negative");
    if (shape == "rect") {
        a.shape = SkeletonShape::Rect;
        // Required, so the 0 passed as default is never returned. The radius below is optional and
        // stays 0 when left out, unlike a circle's.
        a.width = r.Number(j, path, "width", 0, true);
        a.height = r.Number(j, path, "height", 0, true);
        a.radius = r.Number(j, path, "radius", 0);
        if (a.width <= 0 || a.height <= 0) r.Fail(path, "a rect needs a positive width and height");
        if (a.radius < 0) r.Fail(path + "/radius", "must not be negative");
    } else if (shape == "circle") {
        a.shape = SkeletonShape::Circle;
        a.radius = r.Number(j, path, "radius", 0, true);
        if (a.radius <= 0) r.Fail(path + "/radius", "a circle needs a positive radius");
    } else if (shape == "polygon") {
        a.shape = SkeletonShape::Polygon;
        const json& pts = r.Array(j, path, "points", true);
        if (pts.size() < 3) r.Fail(path + "/points", "a polygon needs at least 3 points");
        for (std::size_t i = 0; i < pts.size(); ++i) {
            const json& p = pts[i];
            // The order of the tests matters: p[0] and p[1] may be read only once p is known to be
            // an array of exactly two elements.
            if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
                r.Fail(path + "/points/" + std::to_string(i), "expected [x, y]");
            a.points.push_back({p[0].get<float>(), p[1].get<float>()});
        }
    } else if (shape == "text") {
        a.shape = SkeletonShape::Text;
        a.text = r.String(j, path, "text");
        a.size = r.Number(j, path, "size", 0, true);
        if (a.size <= 0) r.Fail(path + "/size", "text needs a positive size");
    } else {
        // Reached for any other spelling, as the comparison is exact: "Rect" fails just like an
        // unknown word.
        r.Fail(path + "/shape", "unknown shape \"" + shape + "\" (rect, circle, polygon or text)");
    }
    return a;
}

std::string NameAt(const Reader& r, const json& j, const std::string& path, const char* key) {
    return r.String(j, path, key);
}

// Reads one clip and appends it to data. Bones, slots and skins must already be in data and
// eventNames filled, because every name in the clip is looked up there. The clip is built in a
// local and moved in at the end, after all its checks.
void ReadClip(const Reader& r, const json& j, const std::string& path, SkeletonData& data,
              const std::set<std::string>& eventNames) {
    SkeletonClip clip;
    clip.name = r.String(j, path, "name");
    clip.duration = r.Number(j, path, "duration", 0, true);
    // Must come before the timelines: CheckTimes measures their keys against this duration.
    if (clip.duration <= 0) r.Fail(path + "/duration", "a clip needs a positive duration");
    const json& bones = r.Array(j, path, "bones", false);
    for (std::size_t i = 0; i < bones.size(); ++i) {
        std::string p = path + "/bones/" + std::to_string(i);
        SkeletonBoneTimeline tl;
        std::string bone = NameAt(r, bones[i], p, "bone");
        // The timeline stores the index, so the bone's name isn't needed after loading. A negative
        // result means not found.
        tl.bone = data.FindBone(bone);
        if (tl.bone < 0) r.Fail(p + "/bone", "no bone named \"" + bone + "\"");
        const json& tr = r.Array(bones[i], p, "translate", false);
        for (std::size_t k = 0; k < tr.size(); ++k) {
            std::string kp = p + "/translate/" + std::to_string(k);
            // Only the values that matter need writing: {"x": 5} becomes time 0, x 5, y 0, linear.
            tl.translate.push_back({r.Number(tr[k], kp, "time", 0), r.Number(tr[k], kp, "x", 0),
                                    r.Number(tr[k], kp, "y", 0), r.Curve(tr[k], kp)});
        }
        const json& ro = r.Array(bones[i], p, "rotate", false);
        for (std::size_t k = 0; k < ro.size(); ++k) {
            std::string kp = p + "/rotate/" + std::to_string(k);
            tl.rotate.push_back({r.Number(ro[k], kp, "time", 0), r.Number(ro[k], kp, "angle", 0),
                                 r.Curve(ro[k], kp)});
        }
        const json& sc = r.Array(bones[i], p, "scale", false);
        for (std::size_t k = 0; k < sc.size(); ++k) {
            std::string kp = p + "/scale/" + std::to_string(k);
            // A missing axis is 1 here, not 0 as for translate, so a key with only "x": 2 gives
            // (2, 1) and doesn't flatten the bone.
            tl.scale.push_back({r.Number(sc[k], kp, "time", 0), r.Number(sc[k], kp, "x", 1),
                                r.Number(sc[k], kp, "y", 1), r.Curve(sc[k], kp)});
        }
        // Run once the lists are complete, as each key is compared with the one before it. The
        // three lists are independent, so their times need not line up.
        r.CheckTimes(tl.translate, p + "/translate", clip.duration);
        r.CheckTimes(tl.rotate, p + "/rotate", clip.duration);
        r.CheckTimes(tl.scale, p + "/scale", clip.duration);
        clip.bones.push_back(std::move(tl));
    }
    const json& slots = r.Array(j, path, "slots", false);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        std::string p = path + "/slots/" + std::to_string(i);
        SkeletonSlotTimeline tl;
        std::string slot = NameAt(r, slots[i], p, "slot");
        tl.slot = data.FindSlot(slot);
        if (tl.slot < 0) r.Fail(p + "/slot", "no slot named \"" + slot + "\"");
        const json& at = r.Array(slots[i], p, "attachment", false);
        for (std::size_t k = 0; k < at.size(); ++k) {
            std::string kp = p + "/attachment/" + std::to_string(k);
            SkeletonKeyAttachment key{r.Number(at[k], kp, "time", 0),
                                      r.OptString(at[k], kp, "name")};
            // An empty or null name refers to no attachment, so there is nothing to look up.
            if (!key.name.empty()) {
                bool found = false;
                // One skin holding the attachment for this slot is enough. It need not be the
                // default skin, so a clip may name a shape that only some skins have.
                for (const auto& skin : data.skins) found = found || skin.Find(tl.slot, key.name);
                if (!found)
                    r.Fail(kp + "/name",
                           "no skin has attachment \"" + key.name + "\" in slot \"" + slot + "\"");
            }
            tl.attachment.push_back(std::move(key));
        }
        const json& co = r.Array(slots[i], p, "color", false);
        for (std::size_t k = 0; k < co.size(); ++k) {
            std::string kp = p + "/color/" + std::to_string(k);
            // Tested first because ColorOf would accept an absent key and quietly use its default
            // colour.
            if (!co[k].contains("color")) r.Fail(kp, "missing \"color\"");
            tl.color.push_back({r.Number(co[k], kp, "time", 0),
                                r.ColorOf(co[k], kp, "color", Color()), r.Curve(co[k], kp)});
        }
        r.CheckTimes(tl.attachment, p + "/attachment", clip.duration);
        r.CheckTimes(tl.color, p + "/color", clip.duration);
        clip.slots.push_back(std::move(tl));
    }
    const json& events = r.Array(j, path, "events", false);
    for (std::size_t i = 0; i < events.size(); ++i) {
        std::string p = path + "/events/" + std::to_string(i);
        SkeletonEventKey e;
        e.time = r.Number(events[i], p, "time", 0, true);
        e.name = r.String(events[i], p, "name");
        // Events must be declared at the top level, so a misspelt name fails at load time and not
        // by an event that nobody handles.
        if (!eventNames.count(e.name))
            r.Fail(p + "/name", "event \"" + e.name + "\" is not declared in \"events\"");
        // The fraction is cut off, not rounded: 2.7 becomes 2 and -2.7 becomes -2.
        e.intValue = int(r.Number(events[i], p, "int", 0));
        e.floatValue = r.Number(events[i], p, "float", 0);
        e.stringValue = r.OptString(events[i], p, "string");
        clip.events.push_back(std::move(e));
    }
    r.CheckTimes(clip.events, path + "/events", clip.duration);
    // Must precede the push_back, or the clip would find itself and always count as a duplicate.
    if (data.FindClip(clip.name)) r.Fail(path + "/name", "duplicate clip \"" + clip.name + "\"");
    data.clips.push_back(std::move(clip));
}

}  // namespace

// Builds the skeleton from an already parsed document. Each section is complete in data before a
// later one looks names up in it, so the blocks can't be reordered freely.
SkeletonDataPtr SkeletonJson::Parse(const json& j, const std::string& source) {
    Reader r(source);
    // The empty path is the document's root in JSON-pointer form.
    if (!j.is_object()) r.Fail("", "expected an object");
    auto data = std::make_shared<SkeletonData>();
    data->name = r.String(j, "", "name");

    const json& bones = r.Array(j, "", "bones", true);
    if (bones.empty()) r.Fail("/bones", "a skeleton needs at least one bone");
    for (std::size_t i = 0; i < bones.size(); ++i) {
        std::string p = "/bones/" + std::to_string(i);
        SkeletonBoneData b;
        b.name = r.String(bones[i], p, "name");
        // data->bones holds only the earlier bones at this point, so a match means the name is
        // used twice.
        if (data->FindBone(b.name) >= 0) r.Fail(p + "/name", "duplicate bone \"" + b.name + "\"");
        std::string parent = r.OptString(bones[i], p, "parent");
        if (!parent.empty()) {
            // Searching only the bones already read enforces the rule that a parent comes first. A
            // bone naming itself or a later one fails, which also makes cycles impossible and lets
            // poses be computed in one forward pass.
            b.parent = data->FindBone(parent);
            if (b.parent < 0)
                r.Fail(p + "/parent", "parent \"" + parent + "\" must be a bone listed before it");
        }
        b.x = r.Number(bones[i], p, "x", 0);
        b.y = r.Number(bones[i], p, "y", 0);
        b.rotation = r.Number(bones[i], p, "rotation", 0);
        // Scale defaults to 1, so a bone that gives only its name sits unscaled at its parent's
        // origin.
        b.scaleX = r.Number(bones[i], p, "scaleX", 1);
        b.scaleY = r.Number(bones[i], p, "scaleY", 1);
        data->bones.push_back(std::move(b));
    }

    const json& slots = r.Array(j, "", "slots", true);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        std::string p = "/slots/" + std::to_string(i);
        SkeletonSlotData s;
        s.name = r.String(slots[i], p, "name");
        if (data->FindSlot(s.name) >= 0) r.Fail(p + "/name", "duplicate slot \"" + s.name + "\"");
        std::string bone = r.String(slots[i], p, "bone");
        s.bone = data->FindBone(bone);
        if (s.bone < 0) r.Fail(p + "/bone", "no bone named \"" + bone + "\"");
        // Can't be checked yet, because the skins are read further down; the loop after them does
        // it.
        s.attachment = r.OptString(slots[i], p, "attachment");
        s.color = r.ColorOf(slots[i], p, "color", Color());
        data->slots.push_back(std::move(s));
    }

    const json& skins = r.Array(j, "", "skins", true);
    // The first skin listed becomes skins[0], the default, whatever its name.
    if (skins.empty()) r.Fail("/skins", "a skeleton needs at least its default skin");
    for (std::size_t i = 0; i < skins.size(); ++i) {
        std::string p = "/skins/" + std::to_string(i);
        SkeletonSkin skin;
        skin.name = r.String(skins[i], p, "name");
        if (data->FindSkin(skin.name) >= 0)
            r.Fail(p + "/name", "duplicate skin \"" + skin.name + "\"");
        const json& att = r.Member(skins[i], p, "attachments");
        if (!att.is_object()) r.Fail(p + "/attachments", "expected an object of slots");
        // Two levels of keys: slot name, then attachment name, then the shape. Each pair becomes
        // one entry holding the slot's index, so {"body": {"hat": {...}}} adds one entry named
        // "hat" for the slot "body".
        for (auto it = att.begin(); it != att.end(); ++it) {
            std::string sp = p + "/attachments/" + it.key();
            int slot = data->FindSlot(it.key());
            if (slot < 0) r.Fail(sp, "no slot named \"" + it.key() + "\"");
            if (!it->is_object()) r.Fail(sp, "expected an object of attachments");
            for (auto a = it->begin(); a != it->end(); ++a)
                skin.entries.push_back({slot, ReadAttachment(r, *a, sp + "/" + a.key(), a.key())});
        }
        data->skins.push_back(std::move(skin));
    }
    // Second pass over the slots, now that every skin is known. A setup attachment passes if any
    // skin has it for that slot, not only the default one.
    for (std::size_t i = 0; i < data->slots.size(); ++i) {
        const auto& s = data->slots[i];
        if (s.attachment.empty()) continue;
        bool found = false;
        for (const auto& skin : data->skins) found = found || skin.Find(int(i), s.attachment);
        if (!found)
            r.Fail("/slots/" + std::to_string(i) + "/attachment",
                   "no skin has attachment \"" + s.attachment + "\"");
    }

    // The set serves duplicate checks and the lookups in ReadClip, while data->events keeps the
    // names in the order declared.
    std::set<std::string> eventNames;
    const json& events = r.Array(j, "", "events", false);
    for (std::size_t i = 0; i < events.size(); ++i) {
        std::string name = r.String(events[i], "/events/" + std::to_string(i), "name");
        // insert reports false when the name was already in the set.
        if (!eventNames.insert(name).second)
            r.Fail("/events/" + std::to_string(i) + "/name", "duplicate event \"" + name + "\"");
        data->events.push_back(name);
    }

    const json& clips = r.Array(j, "", "animations", true);
    for (std::size_t i = 0; i < clips.size(); ++i)
        ReadClip(r, clips[i], "/animations/" + std::to_string(i), *data, eventNames);
    for (auto& c : data->clips)
        std::stable_sort(c.events.begin(), c.events.end(),
                         [](const auto& a, const auto& b) { return a.time < b.time; });
    // The pointer turns into one to const here, so callers share the result without being able to
    // change it.
    return data;
}

SkeletonDataPtr SkeletonJson::ParseText(const std::string& text, const std::string& source) {
    // The last argument turns exceptions off: broken text yields a discarded value, which the next
    // line turns into an AssetError like every other failure.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) throw AssetError(source, "", "not valid JSON");
    return Parse(j, source);
}

// Reads the whole file into memory, using the path as the source name in messages. An empty file
// gives empty text, which ParseText refuses as invalid JSON.
SkeletonDataPtr SkeletonJson::LoadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw AssetError(path, "", "cannot open the file");
    std::ostringstream ss;
    ss << in.rdbuf();
    return ParseText(ss.str(), path);
}

}  // namespace mf
