// The flying-reward overlay above every popup: icons fly one after another from where a reward
// was claimed to the HUD's counter, in real time, while a blocker keeps the interface still.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/ItemID.h"
#include "engine/Routine.h"
#include "engine/Vec2.h"
#include "engine/ui/UiElement.h"

namespace mf {

class Camera;
class UiImage;

// One flying icon (pooled by the overlay).
class ItemMove : public UiElement {
public:
    ItemID item = ItemID::None;
    void SetData(ItemID id) { item = id; }
    void DrawSelf(DrawList& list) override;
};

class FxClaimItem : public UiElement {
public:
    UiImage* lockUI = nullptr;
    int lockCount = 0;
    static inline FxClaimItem* instance = nullptr;

    FxClaimItem();
    ~FxClaimItem() override;
    void Awake() override;

    void OnSetupCamera(Camera* camera);
    // Positions are canvas points.
    void ItemMove(ItemID item, int count, Vec2 from, Vec2 to, float delay,
                  std::function<void()> eachComplete, std::function<void()> allComplete,
                  std::function<void()> onClose);
    int flyingCount() const;
    static constexpr float kFlightTime = 1.0f;
    static constexpr float kGap = 0.2f;

    // Makes the overlay (canvas order 50) in a scene.
    static FxClaimItem* Create(class Scene& scene);

private:
    Routine Flight(ItemID item, int count, Vec2 from, Vec2 to, float delay,
                   std::function<void()> eachComplete, std::function<void()> allComplete,
                   std::function<void()> onClose);
    class ItemMove* TakeIcon();
    std::vector<class ItemMove*> pool_;
};

// A falling burst of confetti pieces, in real time; hides itself when they have fallen.
class ConfettiBurst : public UiElement {
public:
    struct Piece {
        Vec2 p, v;
        float rot, spin;
        Color c;
    };
    std::vector<Piece> pieces;
    float life = 0;
    void Launch(Vec2 origin, unsigned seed);
    void Update() override;
    void DrawSelf(DrawList& list) override;

    // `count` hidden bursts named `name` that fill `panel`, each its first child (behind its
    // parts).
    static std::vector<ConfettiBurst*> AddBehind(UiElement& panel, const std::string& name,
                                                 int count);
    // Sets one idle burst of `bursts` off over `panel` (which stands centred on the canvas): a
    // quarter, the middle and three quarters across it in turn, by `seed`, which steps on. Does
    // nothing while every burst is falling.
    static void LaunchIdle(const std::vector<ConfettiBurst*>& bursts, const UiElement& panel,
                           unsigned& seed);
};

// Draws the small picture of an item (coins, gems, advertisement, a unit's emblem) in rect.
void DrawItemIcon(DrawList& list, ItemID id, const UiRect& rect);

}  // namespace mf
