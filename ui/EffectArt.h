// Battle effects described in data (assets/Art/Effects.json) and drawn as vector shapes: discs,
// rings, rays and sparks whose size, width and opacity run from a start to an end value over
// the effect's life, and the scale pop an effect gives the unit it lands on (the merged unit
// springs past its size and settles). Presentation only: nothing here changes the match.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/ItemID.h"
#include "engine/render/DrawList.h"

namespace mf {

class EffectArt {
public:
    // A value over the effect's life: `from` at the start, `to` at the end, eased out.
    struct Span {
        float from = 0, to = 0;
        float At(float u) const;
    };
    struct Part {
        enum class Shape { Disc, Ring, Rays, Sparks } shape = Shape::Disc;
        Color color;
        Span alpha{1, 0};
        Span radius{0, 1};       // discs, rings, sparks: the distance from the centre
        Span width{0.1f, 0.1f};  // rings and rays: the stroke; sparks: their radius
        Span inner{0, 0};        // rays: where each ray starts (radius is where it ends)
        int count = 8;           // rays and sparks
        float turn = 0;          // degrees the rays or sparks turn over the life
    };
    // The unit's drawn scale over the first part of the life: from -> peak -> 1.
    struct Pop {
        float from = 1, peak = 1;
        float peakAt = 0, settleAt = 0;  // fractions of the life
        float At(float u) const;
    };
    struct Effect {
        float lifetime = 0.6f;
        float rise = 0;  // the centre above the effect's position (world units)
        std::vector<Part> parts;
        std::optional<Pop> pop;
        std::vector<std::string> sounds;  // one plays, chosen at random, when it is emitted
    };

    // The effects the game needs to find in the data.
    static constexpr ItemID kRequired[] = {ItemID::Merge_fx_meele, ItemID::Merge_fx_range};

    static EffectArt& Instance();
    // Reads assetsDir/Art/Effects.json; false with "file: path: reason" in error.
    static bool Validate(const std::string& assetsDir, std::string* error);
    // The effects of assetsDir/Art/Effects.json (none when it cannot be read).
    static std::map<ItemID, Effect> Read(const std::string& assetsDir);

    // The effect of id (loaded on first use from the content folder), or null.
    const Effect* Find(ItemID id);
    // Every effect of the content folder.
    const std::map<ItemID, Effect>& All();
    // Draws effect at age seconds (nothing once its life is over); scale sizes the whole burst.
    static void Draw(DrawList& list, const Effect& effect, Vec2f at, float age, float scale);

private:
    std::map<ItemID, Effect> effects_;
    bool loaded_ = false;
};

}  // namespace mf
