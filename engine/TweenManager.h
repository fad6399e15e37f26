// Runs a scene's tweens once per frame, in creation order, without allocation when warm.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Color.h"
#include "engine/Ease.h"
#include "engine/Ref.h"
#include "engine/Tween.h"
#include "engine/Vec3.h"

namespace mf {

class Transform;

class TweenManager {
public:
    enum class Kind : uint8_t {
        Move,
        MoveX,
        MoveY,
        LocalMove,
        Scale,
        Rotate,
        PunchScale,
        PunchPosition,
        Alpha,       // float*
        ColorAlpha,  // Color* alpha channel
        ColorRgba,   // Color*
        Float,       // setter
        Delay,
    };

    struct Settings {
        Kind kind = Kind::Delay;
        Object* target = nullptr;  // the GameObject or component that owns the value
        GameObject* owner = nullptr;
        Transform* transform = nullptr;
        float* value = nullptr;
        Color* color = nullptr;
        Vec3 to{};
        Color toColor{};
        float from = 0.0f;  // Float tweens
        float duration = 0.0f;
        int vibrato = 10;
        float elasticity = 1.0f;
        std::function<void(float)> setter;
        std::function<void()> onComplete;
    };

    TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;
    ~TweenManager();

    TweenHandle Add(Settings settings);
    void Tick();
    // Stops the tweens of a target (matching the object, or its GameObject when byOwner).
    int Kill(const Object& target, bool byOwner, bool complete);
    void KillAll();
    // Hands the tweens owned by this object to another manager (objects moved between scenes).
    void MoveTweensOf(const GameObject& owner, TweenManager& destination);
    size_t count() const { return live_; }

    // The live manager with this id, or nullptr (handles use it).
    static TweenManager* FromId(uint32_t id);
    uint32_t id() const { return id_; }

private:
    friend class TweenHandle;
    struct Item;
    Item* Find(const TweenHandle& h);
    void Apply(Item& t, float eased);
    void Begin(Item& t);
    void Complete(size_t index, bool runCallback);
    bool TargetAlive(const Item& t) const;

    std::vector<Item> items_;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> order_;
    uint32_t id_ = 0;
    size_t live_ = 0;
};

}  // namespace mf
