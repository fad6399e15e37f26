// The large picture of a hero on its screens: the hero's interface skeleton in the skin of its
// evolution, playing its "UI" clip. A skeleton is made once per hero and then only re-skinned
// and shown again (the screen keeps them for its life); a hero without skeleton data shows its
// emblem instead.
#pragma once

#include <map>
#include <memory>

#include "core/ItemID.h"
#include "engine/ui/UiElement.h"

namespace mf {

class SkeletonAnimation;

class HeroPicture : public UiElement {
public:
    HeroPicture();
    ~HeroPicture() override;

    // Shows `hero` in skin `skinIdx` (clamped to its skins), its "UI" clip variant `uiEntry`
    // (clamped to the last); `scale` multiplies the fitted size.
    void Show(ItemID hero, int skinIdx, int uiEntry = 10, float scale = 1);
    ItemID shown() const { return shown_; }
    int skin() const { return skin_; }
    // The skeletons made so far, by hero (spawnedHeros).
    std::size_t spawnedCount() const { return spawnedHeros.size(); }

    void Update() override;
    void DrawSelf(DrawList& list) override;

private:
    std::map<ItemID, std::unique_ptr<SkeletonAnimation>> spawnedHeros;
    ItemID shown_ = ItemID::None;
    int skin_ = 0;
    float scale_ = 1;
};

}  // namespace mf
