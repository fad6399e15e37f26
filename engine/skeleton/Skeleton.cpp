/*
 * Turns a skeleton's local pose into world transforms and a list of shapes to draw. The setup
 * methods copy rest values from the shared data, after which clips or callers may change bones and
 * slots. UpdateWorldTransform has to run after such changes, because the bone positions and
 * CollectDrawList read the stored world transforms. Slots hold pointers to a name and to the
 * attachment it resolves to in the current skin.
 */
#include "engine/skeleton/Skeleton.h"

namespace mf {

namespace {
const std::string kNoSkin;
}

Color MultiplyColor(Color a, Color b) {
    return Color(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a);
}

// The pose arrays must be sized before the setup call, which loops over them. skin_ is already 0,
// so slots resolve from the first skin.
Skeleton::Skeleton(SkeletonDataPtr data) : data_(std::move(data)) {
    bones_.resize(data_->bones.size());
    slots_.resize(data_->slots.size());
    SetToSetupPose();
    UpdateWorldTransform();
}

const std::string& Skeleton::SkinName() const {
    if (skin_ < 0 || skin_ >= int(data_->skins.size())) return kNoSkin;
    return data_->skins[std::size_t(skin_)].name;
}

bool Skeleton::SetSkin(std::string_view skinName) {
    int idx = data_->FindSkin(skinName);
    if (idx < 0) return false;
    skin_ = idx;
    // Looks attachments up directly, because SetAttachment returns early for a name already on the
    // slot and would keep the old skin's shape.
    for (std::size_t i = 0; i < slots_.size(); ++i)
        slots_[i].attachment =
            slots_[i].attachmentName ? GetAttachment(int(i), *slots_[i].attachmentName) : nullptr;
    return true;
}

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        const auto& b = data_->bones[i];
        auto& p = bones_[i];
        p.x = b.x;
        p.y = b.y;
        p.rotation = b.rotation;
        p.scaleX = b.scaleX;
        p.scaleY = b.scaleY;
    }
}

void Skeleton::SetSlotsToSetupPose() {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        const auto& s = data_->slots[i];
        slots_[i].color = s.color;
        SetAttachment(int(i), &s.attachment);
    }
}

// Scales and flips first, then moves, so the position itself is not mirrored: with flipX, scale 1
// and position x 10, a point at x 2 lands at 8.
Affine2 Skeleton::RootTransform() const {
    return Affine2::Translate(position.x, position.y) *
           Affine2::Scale(flipX ? -scale.x : scale.x, scale.y);
}

void Skeleton::UpdateWorldTransform() {
    const Affine2 root = RootTransform();
    // A single forward pass needs each parent to stand before its children in the data; otherwise
    // a child would use its parent's previous world transform.
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        auto& p = bones_[i];
        Affine2 local = Affine2::TRS({p.x, p.y}, p.rotation, {p.scaleX, p.scaleY});
        int parent = data_->bones[i].parent;
        p.world = (parent < 0 ? root : bones_[std::size_t(parent)].world) * local;
    }
}

// The slot keeps the pointer, not a copy, so the string must outlive the slot's use of it.
void Skeleton::SetAttachment(int slot, const std::string* attachmentName) {
    auto& s = slots_[std::size_t(slot)];
    if (!attachmentName || attachmentName->empty()) {
        s.attachmentName = nullptr;
        s.attachment = nullptr;
        return;
    }
    if (s.attachmentName == attachmentName ||
        (s.attachmentName && *s.attachmentName == *attachmentName && s.attachment))
        return;
    s.attachmentName = attachmentName;
    s.attachment = GetAttachment(slot, *attachmentName);
}

const SkeletonAttachment* Skeleton::GetAttachment(int slot, std::string_view attachmentName) const {
    const auto& skins = data_->skins;
    if (skins.empty()) return nullptr;
    // Skin 0 is the fallback and is searched last; the result is null when neither skin has the
    // name for this slot.
    if (skin_ > 0 && skin_ < int(skins.size()))
        if (auto* a = skins[std::size_t(skin_)].Find(slot, attachmentName)) return a;
    return skins[0].Find(slot, attachmentName);
}

Vec2f Skeleton::BoneWorldPosition(int bone) const {
    const auto& w = bones_[std::size_t(bone)].world;
    return {w.tx, w.ty};
}

std::optional<Vec2f> Skeleton::GetBoneWorldPosition(std::string_view boneName) const {
    int idx = data_->FindBone(boneName);
    if (idx < 0) return std::nullopt;
    return BoneWorldPosition(idx);
}

// Appends without clearing, so the caller empties the list first. Slot order gives the draw order.
void Skeleton::CollectDrawList(std::vector<SkeletonDrawItem>& out) const {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        const auto& s = slots_[i];
        if (!s.attachment || s.color.a <= 0) continue;
        const auto& bone = bones_[std::size_t(data_->slots[i].bone)];
        SkeletonDrawItem item;
        item.slot = int(i);
        item.attachment = s.attachment;
        item.transform = bone.world * s.attachment->LocalTransform();
        item.color = MultiplyColor(s.color, s.attachment->color);
        // The outline takes only the slot's alpha: a slot colour of (1, 0, 0, 0.5) reddens the
        // fill but turns a white outline into (1, 1, 1, 0.5).
        Color outlineTint = s.color;
        outlineTint.r = outlineTint.g = outlineTint.b = 1;
        item.outline = MultiplyColor(outlineTint, s.attachment->outline);
        out.push_back(item);
    }
}

}  // namespace mf
