/*
 * Shows one hero as an animated skeleton. Show chooses the hero and builds its skeleton on first
 * use, keeping it in spawnedHeros; Update advances the shown one and DrawSelf draws it, or an
 * emblem when there is none.
 */
#include "ui/HeroPicture.h"

#include <algorithm>

#include "characters/CharacterData.h"
#include "characters/CharacterDataManager.h"
#include "engine/Time.h"
#include "engine/render/SkeletonDrawer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "ui/UiArt.h"

namespace mf {

HeroPicture::HeroPicture() = default;
// Defined where SkeletonAnimation is complete, as deleting the held skeletons requires.
HeroPicture::~HeroPicture() = default;

void HeroPicture::Show(ItemID hero, int skinIdx, int uiEntry, float scale) {
    // Set before the early returns, so a hero without data still gets its emblem.
    shown_ = hero;
    scale_ = scale;
    const CharacterData* def = CharacterDataManager::Instance().Get(hero);
    if (!def) return;
    const auto& skins = def->uiSpineData.skins;
    skin_ = skins.empty() ? 0 : std::clamp(skinIdx, 0, int(skins.size()) - 1);
    auto it = spawnedHeros.find(hero);
    // uiEntry matters only here: a hero shown again keeps its first clip.
    if (it == spawnedHeros.end()) {
        SkeletonDataPtr data = def->uiSpineData.SkeletonDataAsset();
        if (!data) return;
        auto anim = std::make_unique<SkeletonAnimation>(data);
        std::string clip = "UI";
        // With two entries, uiEntry 5 picks the second and -1 the first.
        if (const AnimInfo* ui = def->FindAnimInfo(AnimID::UI); ui && !ui->animDatas.empty())
            clip = ui->animDatas[std::min<std::size_t>(std::size_t(std::max(uiEntry, 0)),
                                                       ui->animDatas.size() - 1)]
                       .anim;
        if (!anim->SetAnimation(clip, true)) anim->SetAnimation("Idle_1", true);
        it = spawnedHeros.emplace(hero, std::move(anim)).first;
    }
    // Applied on every call, since the kept skeleton may still wear an earlier skin.
    if (!skins.empty()) it->second->SetSkin(skins[std::size_t(skin_)]);
    it->second->SetToSetupPose();
}

void HeroPicture::Update() {
    auto it = spawnedHeros.find(shown_);
    // Unscaled time keeps the hero moving while game time is stopped.
    if (it != spawnedHeros.end()) it->second->Update(Time::unscaledDeltaTime());
}

void HeroPicture::DrawSelf(DrawList& l) {
    const UiRect& r = localRect();
    auto it = spawnedHeros.find(shown_);
    if (it == spawnedHeros.end()) {
        if (shown_ != ItemID::None)
            UiArt::UnitEmblem(l, shown_, {r.x + r.w / 2, r.y + r.h / 2},
                              std::min(r.w, r.h) * 0.4f * scale_);
        return;
    }
    SkeletonAnimation& a = *it->second;
    // The skeleton stands on its root at the origin and is about two units tall, y up.
    const float k = std::min(r.h / 2.2f, r.w / 1.6f) * scale_;
    a.SetPosition({0, 0});
    a.SetScale({1, 1});
    a.Pose();
    // Negative y scale turns the y-up skeleton upright on a y-down canvas, its root 5% above the
    // bottom.
    l.PushTransform(Affine2::Translate(r.x + r.w / 2, r.y + r.h * 0.95f) * Affine2::Scale(k, -k));
    SkeletonDrawer::Draw(l, a.GetSkeleton());
    l.PopTransform();
}

}  // namespace mf
