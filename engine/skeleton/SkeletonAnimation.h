// A skeleton with its playback track, as a scene object uses it: play clips by name, skins,
// flip, placement, event listeners, bone positions by name and objects that follow a bone.
// Posing is lazy: Update only advances time and fires events; the pose is computed when a bone
// position or the draw list is asked for (or every update while something follows a bone), so
// a headless battle pays for clip sampling only where it reads bones.
#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimationState.h"

namespace mf {

class SkeletonAnimation {
public:
    using EventListener = std::function<void(const SkeletonEventKey&)>;
    using FollowSetter = std::function<void(Vec2f worldPosition)>;

    explicit SkeletonAnimation(SkeletonDataPtr data);
    SkeletonAnimation(const SkeletonAnimation&) = delete;
    SkeletonAnimation& operator=(const SkeletonAnimation&) = delete;

    const SkeletonData& Data() const { return skeleton_.Data(); }
    Skeleton& GetSkeleton() { return skeleton_; }
    SkeletonAnimationState& State() { return state_; }

    bool SetSkin(std::string_view skinName);
    void SetToSetupPose();
    void ClearTracks();
    // Puts the named clip on track 0; false (and the track unchanged) when there is none.
    bool SetAnimation(std::string_view clipName, bool loop,
                      float endTime = SkeletonAnimationState::kNoEnd);
    void SetTimeScale(float scale) { state_.timeScale = scale; }
    float TimeScale() const { return state_.timeScale; }

    void SetFlipX(bool flip);
    bool FlipX() const { return skeleton_.flipX; }
    void SetPosition(Vec2f p);
    Vec2f Position() const { return skeleton_.position; }
    void SetScale(Vec2f s);

    void Update(float dt);

    std::optional<Vec2f> GetBonePosition(std::string_view boneName);
    const std::vector<SkeletonDrawItem>& DrawList();

    // Listeners are called with every event of the playing clip; ids start at 1.
    int AddEventListener(EventListener listener);
    void RemoveEventListener(int id);

    // The setter is called with the bone's world position after every update (x and y only: the
    // follower keeps its own rotation, flip and scale). Returns 0 when there is no such bone.
    int Follow(std::string_view boneName, FollowSetter setter);
    void Unfollow(int id);
    std::size_t FollowerCount() const { return followers_.size(); }

    // Computes the pose now if anything changed since the last one.
    void Pose();

private:
    struct Listener {
        int id;
        EventListener fn;
    };
    struct Follower {
        int id;
        int bone;
        FollowSetter setter;
    };
    void Dispatch(const SkeletonEventKey& e);

    Skeleton skeleton_;
    SkeletonAnimationState state_;
    std::vector<Listener> listeners_;
    std::vector<Follower> followers_;
    std::vector<SkeletonDrawItem> drawList_;
    int nextId_ = 1;
    bool dirty_ = true;
    bool drawDirty_ = true;
};

}  // namespace mf
