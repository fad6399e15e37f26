/*
 * Flies pooled reward icons across an overlay canvas and runs confetti bursts, both on real time
 * so a paused game does not stop them. ItemMove starts a Flight routine, which raises the input
 * blocker, launches icons taken from the pool, waits for them to land, runs the callbacks and
 * releases the blocker. Flights may overlap, so they share lockCount and the last one to finish
 * unlocks. Confetti bursts are reused the same way: an inactive object is a free one.
 */
#include "ui/FxClaimItem.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiImage.h"
#include "ui/UiArt.h"
#include "ui/UiFactory.h"

namespace mf {

void ItemMove::DrawSelf(DrawList& list) {
    DrawItemIcon(list, item, localRect());
}

void DrawItemIcon(DrawList& list, ItemID id, const UiRect& r) {
    UiArt::ItemIcon(list, id, r);
}

FxClaimItem::FxClaimItem() {
    stretch = true;
    instance = this;
}

FxClaimItem::~FxClaimItem() {
    // Cleared only while it still points here, so an old overlay destroyed after a new one was
    // made does not erase the new one.
    if (instance == this) instance = nullptr;
}

void FxClaimItem::Awake() {
    if (!lockUI) {
        lockUI = UiFactory::Image(gameObject(), "lockUI", {0.5f, 0.5f}, {0, 0}, {1, 1},
                                  Color(0, 0, 0, 0));
        lockUI->stretch = true;
        lockUI->raycastTarget = true;
        // The blocker is never painted but still takes pointer hits, which is how it holds the
        // interface still while it is active.
        lockUI->fill = false;
        lockUI->gameObject().SetActive(false);
    }
}

FxClaimItem* FxClaimItem::Create(Scene& scene) {
    GameObject* canvas = UiFactory::Canvas(scene, "FxClaimItem", 50);
    return canvas->AddComponent<FxClaimItem>();
}

void FxClaimItem::OnSetupCamera(Camera*) {
    if (auto* c = gameObject().GetComponent<UiCanvas>()) c->sortingOrder = 50;
    if (lockUI) lockUI->gameObject().SetActive(false);
    // A flight still running will decrement this below zero later, which is why Flight tests for
    // zero or less.
    lockCount = 0;
}

int FxClaimItem::flyingCount() const {
    int n = 0;
    for (auto* m : pool_) n += m->gameObject().activeSelf() ? 1 : 0;
    return n;
}

void ConfettiBurst::Launch(Vec2 origin, unsigned seed) {
    static const std::uint32_t cols[6] = {0xFF006E, 0xFFBE0B, 0x3A86FF,
                                          0x8338EC, 0x06D6A0, 0xFB5607};
    pieces.clear();
    life = 0;
    // Unsigned arithmetic wraps by definition, so the same seed gives the same burst.
    unsigned s = seed * 2654435761u + 12345u;
    auto rnd = [&s] {
        s = s * 1664525u + 1013904223u;
        // Uses the upper 24 bits, which a float holds exactly, for a result from 0 up to but not
        // including 1.
        return float(s >> 8) / float(1u << 24);
    };
    // Positive y points down, so pieces start upwards at 250 to 750 units a second, with up to 350
    // sideways either way. Braced lists are evaluated left to right, which keeps the random
    // sequence in a fixed order.
    for (int k = 0; k < 40; ++k)
        pieces.push_back({origin,
                          {(rnd() - 0.5f) * 700.0f, -250.0f - rnd() * 500.0f},
                          rnd() * 360.0f,
                          (rnd() - 0.5f) * 720.0f,
                          HexColor(cols[k % 6])});
}

std::vector<ConfettiBurst*> ConfettiBurst::AddBehind(UiElement& panel, const std::string& name,
                                                     int count) {
    std::vector<ConfettiBurst*> bursts;
    for (int k = 0; k < count; ++k) {
        GameObject* go = panel.gameObject().scene().CreateGameObject(name, &panel.transform());
        auto* burst = go->AddComponent<ConfettiBurst>();
        burst->stretch = true;
        go->transform().SetAsFirstSibling();
        go->SetActive(false);
        bursts.push_back(burst);
    }
    return bursts;
}

void ConfettiBurst::LaunchIdle(const std::vector<ConfettiBurst*>& bursts, const UiElement& panel,
                               unsigned& seed) {
    ConfettiBurst* burst = nullptr;
    // The loop does not stop at the first match, so the last idle burst in the list is used.
    for (ConfettiBurst* b : bursts)
        if (!b->gameObject().activeSelf()) burst = b;
    if (!burst) return;
    const Vec2 canvas = UiCanvas::CanvasSize(), size = panel.size;
    // The seed advances only when a burst really starts, so the left, middle, right rotation skips
    // no place. For a panel 400 wide the remainders 0, 1 and 2 give offsets of -100, 0 and 100
    // from the centre.
    const unsigned s = seed++;
    burst->gameObject().SetActive(true);
    burst->Launch(
        {canvas.x / 2 + size.x * (0.25f * float(s % 3) - 0.25f), canvas.y / 2 - size.y * 0.2f}, s);
}

void ConfettiBurst::Update() {
    float dt = Time::unscaledDeltaTime();
    life += dt;
    for (auto& p : pieces) {
        p.v.y += 900.0f * dt;
        p.v.x *= 0.99f;
        p.p += p.v * dt;
        p.rot += p.spin * dt;
    }
    // Deactivating is also what makes the burst available to LaunchIdle again.
    if (life > 2.5f) gameObject().SetActive(false);
}

void ConfettiBurst::DrawSelf(DrawList& list) {
    // Opaque for two seconds, then fading over the last half second: at 2.25 the alpha is 0.5.
    float a = life > 2.0f ? std::max(0.0f, 1.0f - (life - 2.0f) * 2.0f) : 1.0f;
    for (const auto& p : pieces) {
        list.PushTransform(Affine2::TRS({p.p.x, p.p.y}, p.rot, {1, 1}));
        list.Rect(-6, -3.5f, 12, 7, WithAlpha(p.c, a));
        list.PopTransform();
    }
}

// A reused icon keeps the settings of its last flight, so Flight sets them all again. The class
// keyword is needed because the method ItemMove hides the type of that name here.
class ItemMove* FxClaimItem::TakeIcon() {
    for (auto* m : pool_)
        if (!m->gameObject().activeSelf()) {
            m->gameObject().SetActive(true);
            return m;
        }
    GameObject* go = gameObject().scene().CreateGameObject("ItemMove", &transform());
    auto* m = go->AddComponent<class ItemMove>();
    pool_.push_back(m);
    return m;
}

void FxClaimItem::ItemMove(ItemID item, int count, Vec2 from, Vec2 to, float delay,
                           std::function<void()> eachComplete, std::function<void()> allComplete,
                           std::function<void()> onClose) {
    StartRoutine(Flight(item, count, from, to, delay, std::move(eachComplete),
                        std::move(allComplete), std::move(onClose)));
}

// Parameters are taken by value because the routine runs on after its caller has returned, and
// references could dangle.
Routine FxClaimItem::Flight(ItemID item, int count, Vec2 from, Vec2 to, float delay,
                            std::function<void()> eachComplete, std::function<void()> allComplete,
                            std::function<void()> onClose) {
    ++lockCount;
    // Locked before the delay, so nothing can be pressed between the claim and the first icon.
    if (lockUI) lockUI->gameObject().SetActive(true);
    if (delay > 0) co_await WaitRealtime(delay);
    // Shared between the routine and the tween callbacks, counting the icons that have yet to
    // land.
    auto counter = std::make_shared<int>(count);
    for (int i = 0; i < count; ++i) {
        class ItemMove* icon = TakeIcon();
        icon->SetData(item);
        icon->anchor = {0, 0};
        icon->pivot = {0.5f, 0.5f};
        icon->size = {54, 54};
        icon->pos = from;
        icon->transform().SetLocalScale({1, 1, 1});
        icon->transform().SetAsLastSibling();
        Ref<class ItemMove> ref(icon);
        Tween::Float(*icon, 0.0f, 1.0f, kFlightTime,
                     [ref, from, to](float t) {
                         if (auto* m = ref.Get()) m->pos = Vec2::Lerp(from, to, t);
                     })
            .SetEase(Ease::InOutQuad)
            .SetRealtime()
            .OnComplete([ref, counter, eachComplete] {
                // Counted down whether or not the icon still exists, so a lost icon does not by
                // itself keep the wait below from ending.
                --*counter;
                if (auto* m = ref.Get()) m->gameObject().SetActive(false);
                if (eachComplete) eachComplete();
            });
        // No pause follows the last icon. Three icons start at about 0, 0.2 and 0.4 seconds, and
        // the last lands at about 1.4.
        if (i + 1 < count) co_await WaitRealtime(kGap);
    }
    while (*counter > 0) co_await NextFrame();
    // With a count of zero nothing flies and this point is reached straight after the delay.
    if (allComplete) allComplete();
    co_await WaitRealtime(0.5);
    if (onClose) onClose();
    // Released after onClose, so that callback still runs with the interface blocked.
    if (--lockCount <= 0 && lockUI) lockUI->gameObject().SetActive(false);
}

}  // namespace mf
