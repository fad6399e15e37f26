/*
 * Ties a skeleton to its playback track and recomputes the pose only when something needs it.
 * Changes set dirty_; Pose then samples the clip, updates the world transforms and sets
 * drawDirty_, which makes DrawList rebuild its cached items. Update moves time forward, which
 * fires events through Dispatch, and then hands bone positions to the followers. Callbacks may add
 * or remove entries while they run, so both loops go by id.
 */
#include "engine/skeleton/SkeletonAnimation.h"

#include <algorithm>

namespace mf {

SkeletonAnimation::SkeletonAnimation(SkeletonDataPtr data) : skeleton_(std::move(data)) {
    // The callback captures this, which stays valid because the class cannot be copied.
    state_.onEvent = [this](const SkeletonEventKey& e) { Dispatch(e); };
}

bool SkeletonAnimation::SetSkin(std::string_view skinName) {
    dirty_ = true;
    return skeleton_.SetSkin(skinName);
}

void SkeletonAnimation::SetToSetupPose() {
    skeleton_.SetToSetupPose();
    dirty_ = true;
}

// With no clip on the track, Apply writes nothing, so the skeleton holds its last pose until
// SetToSetupPose.
void SkeletonAnimation::ClearTracks() {
    state_.ClearTracks();
    dirty_ = true;
}

// The pose is not reset: bones and slots that only the old clip keyed keep their last values.
bool SkeletonAnimation::SetAnimation(std::string_view clipName, bool loop, float endTime) {
    const SkeletonClip* clip = skeleton_.Data().FindClip(clipName);
    if (!clip) return false;
    state_.SetAnimation(clip, loop, endTime);
    dirty_ = true;
    return true;
}

void SkeletonAnimation::SetFlipX(bool flip) {
    // Only a real change marks the pose stale, so setting the same value every frame costs no
    // sampling.
    if (skeleton_.flipX != flip) dirty_ = true;
    skeleton_.flipX = flip;
}

void SkeletonAnimation::SetPosition(Vec2f p) {
    if (!(skeleton_.position == p)) dirty_ = true;
    skeleton_.position = p;
}

void SkeletonAnimation::SetScale(Vec2f s) {
    if (!(skeleton_.scale == s)) dirty_ = true;
    skeleton_.scale = s;
}

void SkeletonAnimation::Update(float dt) {
    if (state_.Current() && !state_.Ended()) {
        state_.Update(dt);
        dirty_ = true;
    }
    if (followers_.empty()) return;
    // Brings the world transforms up to the new time before any follower reads them.
    Pose();
    // A setter may unfollow; walk a copy of the ids.
    std::vector<int> ids;
    ids.reserve(followers_.size());
    for (const auto& f : followers_) ids.push_back(f.id);
    for (int id : ids) {
        auto it = std::find_if(followers_.begin(), followers_.end(),
                               [id](const Follower& f) { return f.id == id; });
        if (it == followers_.end()) continue;
        // Calls a copy, since a setter that unfollows itself erases the entry holding the
        // function.
        auto setter = it->setter;
        setter(skeleton_.BoneWorldPosition(it->bone));
    }
}

void SkeletonAnimation::Pose() {
    if (!dirty_) return;
    // Sampling writes local values only, so the world transforms must be computed after it.
    state_.Apply(skeleton_);
    skeleton_.UpdateWorldTransform();
    dirty_ = false;
    drawDirty_ = true;
}

std::optional<Vec2f> SkeletonAnimation::GetBonePosition(std::string_view boneName) {
    int idx = skeleton_.Data().FindBone(boneName);
    // An unknown bone returns before Pose and costs no sampling.
    if (idx < 0) return std::nullopt;
    Pose();
    return skeleton_.BoneWorldPosition(idx);
}

// The returned reference is to a member list, whose contents change when a later call rebuilds it.
const std::vector<SkeletonDrawItem>& SkeletonAnimation::DrawList() {
    Pose();
    if (drawDirty_) {
        drawList_.clear();
        skeleton_.CollectDrawList(drawList_);
        drawDirty_ = false;
    }
    return drawList_;
}

int SkeletonAnimation::AddEventListener(EventListener listener) {
    int id = nextId_++;
    listeners_.push_back({id, std::move(listener)});
    return id;
}

void SkeletonAnimation::RemoveEventListener(int id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void SkeletonAnimation::Dispatch(const SkeletonEventKey& e) {
    // A listener may add or remove listeners; call the ones present when the event fired.
    std::vector<int> ids;
    ids.reserve(listeners_.size());
    for (const auto& l : listeners_) ids.push_back(l.id);
    // With listeners 1, 2 and 3, if 1 removes 2 during the event, 2 is skipped and 3 still runs.
    for (int id : ids) {
        auto it = std::find_if(listeners_.begin(), listeners_.end(),
                               [id](const Listener& l) { return l.id == id; });
        if (it == listeners_.end()) continue;
        auto fn = it->fn;
        fn(e);
    }
}

int SkeletonAnimation::Follow(std::string_view boneName, FollowSetter setter) {
    int bone = skeleton_.Data().FindBone(boneName);
    if (bone < 0 || !setter) return 0;
    // Listeners and followers draw from one counter, so their ids never coincide, and 0 stays free
    // to mean failure.
    int id = nextId_++;
    followers_.push_back({id, bone, std::move(setter)});
    // Places the follower on the bone at once instead of waiting for the next Update.
    Pose();
    followers_.back().setter(skeleton_.BoneWorldPosition(bone));
    return id;
}

void SkeletonAnimation::Unfollow(int id) {
    std::erase_if(followers_, [id](const Follower& f) { return f.id == id; });
}

}  // namespace mf
