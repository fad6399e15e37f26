// A fighting character on the board: one unit of either side, with its modules (the task
// controller, the animation, the health bar), its private copy of the definition that holds its
// live hit points, its hit volume and its anchors. Damage only enters through GetHit and
// GetHitBySkill; reaching 0 hit points makes it die.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "characters/BaseCharacter.h"
#include "characters/BaseCharacterModule.h"
#include "characters/BattleVec3.h"
#include "core/CharacterSide.h"
#include "core/ItemID.h"

namespace mf {

class AnimData;
class BattleWorld;
class CharacterAnim;
class Slot;
class UserHero;

// The hit volume of a character: a trigger box around its position.
struct BattleCollider {
    BattleVec3 offset{0, 0.6f};
    BattleVec3 halfSize{0.35f, 0.6f};
    bool enabled = true;
};

class MainCharacter : public BaseCharacter {
public:
    MainCharacter();
    ~MainCharacter() override;

    BattleWorld* world = nullptr;
    Slot* slot = nullptr;
    CharacterSide characterSide = CharacterSide::Enemy;
    ItemID id = ItemID::None;
    const UserHero* userHero = nullptr;
    std::vector<std::unique_ptr<BaseCharacterModule>> modules;
    int moduleCount = 0;
    CharacterAnim* anim = nullptr;
    BattleVec3 position;
    float scale = 1;
    // Belly anchor (aim point of projectiles and lasers), relative to the position.
    BattleVec3 boneBung{0, 0.6f};
    BattleCollider collider;
    AnimID appearAnim{};
    Direction hitDirection{};
    AnimDirection attackDirection{};
    // Renderer order in the "Character" layer.
    int sortingOrder = 10;
    // Bumped every time the pooled object is set up again, so that old references go stale.
    std::uint32_t generation = 0;
    // False once killed (back in the pool).
    bool alive = false;

    bool IgnoreHit() const { return ignoreHit_; }
    void IgnoreHit(bool v) { ignoreHit_ = v; }

    void Setup(ItemID id, AnimID animID);
    void ChangeState(State newState, State oldState = State::None, BaseCharacter* sender = nullptr,
                     std::shared_ptr<StateTransferData> transferData = nullptr) override;
    void GetHit(MainCharacter* reason, int dmg, AnimDirection attackDirection, ItemID hitFx,
                BattleVec3 hitPos) override;
    void GetHitBySkill(int dmg, AnimDirection attackDirection, ItemID hitFx,
                       BattleVec3 hitPos) override;
    void OnDie() override;
    bool LoadConfigData() override;
    void Init() override;
    // The per-frame work: the character's own state update, then every module's.
    void Update(float deltaTime);

    template <class T>
    T* GetModule() const {
        for (const auto& m : modules)
            if (auto* t = dynamic_cast<T*>(m.get())) return t;
        return nullptr;
    }

    // Live hit points (in the private copy of the definition).
    int Hp() const;
    void SetHp(int hp);
    // Anchor positions in the world; x offsets mirror with the facing.
    BattleVec3 BoneBungPos() const { return AnchorPos(boneBung); }
    BattleVec3 AnchorPos(BattleVec3 offset) const;
    // Facing of the animation module (Right unflipped, anything else mirrored).
    Direction Facing() const;
    void SetFacing(Direction d);
    // Faces Left when standing right of the target, otherwise Right.
    void FaceTarget(const MainCharacter& target);
    // The depth rule while acting: lower characters are drawn in front.
    void UpdateDepth();
    // Returns the character to its pool: it leaves the board and every live list.
    void Kill();

    // What the character shows. The tasks ask for a variant here; the animation module (when
    // the character has one) listens and plays it on the skeleton.
    void PlayAnim(const AnimData& a, bool loop, float timeScale, bool playEffect);
    void SetAnimTimeScale(float s);
    std::function<void(const AnimData&, bool loop, float timeScale, bool playEffect)> onPlayAnim;
    std::function<void(float)> onAnimTimeScale;
    std::function<void(Direction)> onFacing;
    const AnimData* currentAnim = nullptr;
    bool currentAnimLoop = false;
    float animTimeScale = 1;
    // Where the character stood when the battle started (the board cell's position).
    BattleVec3 homePosition;

private:
    void OnHpChanged(int hp);
    void OnStartGameEvent();
    // A hero levelled up or evolved: a unit of it on the board takes its new stats at once, so
    // the next battle fights with what the hero screen shows.
    void OnHeroUpgraded(ItemID hero);
    void OnEndGameEvent(bool isWin);

    bool ignoreHit_ = false;
    Direction facing_{};
};

// A reference to a character that goes stale when the character is killed or reused.
class CharRef {
public:
    CharRef() = default;
    CharRef(MainCharacter* c) : c_(c), gen_(c ? c->generation : 0) {}  // NOLINT
    MainCharacter* Get() const { return c_ && c_->alive && c_->generation == gen_ ? c_ : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    MainCharacter* operator->() const { return Get(); }
    bool operator==(const CharRef& o) const { return Get() == o.Get(); }

private:
    MainCharacter* c_ = nullptr;
    std::uint32_t gen_ = 0;
};

}  // namespace mf
