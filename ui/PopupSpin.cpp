#include "ui/PopupSpin.h"

#include <cmath>

#include "board/GameManager.h"
#include "core/ItemType.h"
#include "core/NumberUtils.h"
#include "core/Saturating.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "player/User.h"
#include "services/GameContext.h"
#include "services/IAdsService.h"
#include "services/IAudio.h"
#include "services/IPlayerStore.h"
#include "services/IScreens.h"
#include "ui/AudioAssistant.h"
#include "ui/CoinFlight.h"
#include "ui/FxClaimItem.h"
#include "ui/GameScene.h"
#include "ui/PopupManager.h"
#include "ui/PopupNotice.h"
#include "ui/UiArt.h"
#include "ui/UiFactory.h"

namespace mf {

namespace {
constexpr float kPi = 3.14159265358979f;
}

int PopupSpin::ParseMultiplier(const std::string& caption) {
    std::string digits;
    for (char c : caption)
        if (c != 'x' && c != 'X') digits += c;
    if (digits.empty()) return 1;
    int v = 0;
    for (char c : digits) {
        if (c < '0' || c > '9' || v > 100000) return 1;
        v = v * 10 + (c - '0');
    }
    return v;
}

int PopupSpin::SegmentAt(float angle) {
    float a = std::fmod(angle, 360.0f);
    if (a < 0) a += 360.0f;
    int seg = int((360.0f - a) / 45.0f);
    return ((seg % kSegments) + kSegments) % kSegments;
}

void PopupSpin::Build() {
    AddBackdrop(0.75f);
    UiImage* panel = AddPanel(500, 780, "VICTORY");
    if (Transform* t = panel->transform().Find("TitleBG/txtTitle"))
        txtTitle = t->gameObject().GetComponent<UiText>();
    GameObject& p = panel->gameObject();
    // Up to three bursts at once (one a second, each lasting 2.5 s), first among the panel's
    // children.
    confetti_ = ConfettiBurst::AddBehind(*panel, "fx_hoa_giay", 3);
    // Hero picture and wheel.
    UiImage* hero = UiFactory::Image(p, "hero", {0.5f, 0}, {0, 92}, {110, 110}, Color(0, 0, 0, 0));
    hero->painter = [this](DrawList& l, const UiRect& r) { UiArt::ItemIcon(l, heroID, r); };
    UiImage* wheel =
        UiFactory::Image(p, "wheel", {0.5f, 0}, {0, 256}, {290, 290}, Color(0, 0, 0, 0));
    wheel->painter = [this](DrawList& l, const UiRect& r) {
        Vec2f c{r.x + r.w / 2, r.y + r.h / 2};
        float rad = r.w / 2;
        static const std::uint32_t cols[2] = {0x3F88C5, 0xF2A541};
        l.Circle(c, rad + 8, HexColor(0x11183A));
        for (int s = 0; s < kSegments; ++s) {
            // Segment s spans 45*s..45*(s+1) degrees clockwise from the top.
            std::vector<Vec2f> pts{c};
            for (int k = 0; k <= 8; ++k) {
                float deg = 45.0f * float(s) + 45.0f * float(k) / 8.0f;
                float t = (deg - 90.0f) * kPi / 180.0f;  // screen: y down, clockwise
                pts.push_back({c.x + std::cos(t) * rad, c.y + std::sin(t) * rad});
            }
            Color col = HexColor(cols[s % 2]);
            if (s == spinIdx) col = HexColor(0xFFE066);
            l.Polygon(pts, col);
            float mid = (45.0f * float(s) + 22.5f - 90.0f) * kPi / 180.0f;
            l.Text({c.x + std::cos(mid) * rad * 0.68f, c.y + std::sin(mid) * rad * 0.68f}, 30,
                   captions[size_t(s)], Color(1, 1, 1, 1), TextAlign::Center, true, true);
        }
        l.Circle(c, rad * 0.16f, HexColor(0x11183A));
        // The arrow: arrowAngle counter-clockwise; drawn clockwise from the top on screen.
        float t = (-arrowAngle - 90.0f) * kPi / 180.0f;
        Vec2f dir{std::cos(t), std::sin(t)}, nrm{-dir.y, dir.x};
        Vec2f tip = c + dir * (rad * 0.92f);
        Vec2f arrow[3] = {tip, c + nrm * (rad * 0.09f), c - nrm * (rad * 0.09f)};
        l.Polygon(arrow, HexColor(0xD1495B));
        l.Circle(c, rad * 0.09f, HexColor(0xFFFFFF));
    };
    txtEarn = UiFactory::Text(p, "txtEarn", "Collect +0", {0.5f, 0}, {0, 206}, {440, 40}, 30,
                              UiPalette::Gold);
    txtEarn->outline = true;
    txtReward =
        UiFactory::Text(p, "txtReward", "0", {0.5f, 0}, {24, 560}, {200, 40}, 34, UiPalette::Gold);
    txtReward->outline = true;
    coinIcon = UiFactory::Image(p, "coinIcon", {0.5f, 0}, {-70, 560}, {40, 40}, Color(0, 0, 0, 0));
    static_cast<UiImage*>(coinIcon)->painter = [](DrawList& l, const UiRect& r) {
        UiArt::ItemIcon(l, ItemID::Gold, r);
    };
    // The video icon at the left end, the caption centred in the rest of the button.
    btnClaim = UiFactory::AdButton(p, "btnClaim", "CLAIM", {0.5f, 1}, {0, -84}, {260, 80},
                                   UiPalette::Green, 36,
                                   AdIconPlace({34, 0}).Caption({28, 0}, 260 - 74 - 18));
    btnNoThanks = UiFactory::Button(p, "btnNoThanks", "No, thanks", {0.5f, 1}, {0, -18}, {220, 54},
                                    UiPalette::Grey, 26);
    for (int k = 0; k < kSegments; ++k) muls[size_t(k)] = ParseMultiplier(captions[size_t(k)]);
    // The back action must not skip the reward: only its two buttons close the wheel.
    isPopupGameWin = true;
}

void PopupSpin::SetData(bool win, int coins) {
    isWin = win;
    reward = coins;
    paid = false;
    if (txtEarn) txtEarn->text = "Collect +" + NumberUtils::ToKMB(reward);
    if (txtTitle) txtTitle->text = win ? "VICTORY" : "DEFEAT";
    if (rootObj)
        if (auto* head = rootObj->transform().Find("TitleBG"))
            if (auto* img = head->gameObject().GetComponent<UiImage>())
                img->color = win ? UiPalette::Header : UiPalette::Grey;
}

void PopupSpin::SetSegment(int seg) {
    spinIdx = seg;
    mulReward = Saturating::Mul(reward, muls[size_t(seg)]);
    if (txtReward) txtReward->text = NumberUtils::ToKMB(mulReward);
}

void PopupSpin::OnShow() {
    Popup::OnShow();
    if (GameScene* gs = GameScene::main(); gs && gs->levelBg)
        gs->levelBg->gameObject().SetActive(false);
    for (int k = 0; k < kSegments; ++k) muls[size_t(k)] = ParseMultiplier(captions[size_t(k)]);
    isContinue = true;
    isRotate = true;
    paid = false;
    // The loop outlives the scene: its condition must not hold on to this popup.
    Services().audio->PlaySoundWhile("LuckySpin", [self = Ref<PopupSpin>(this)] {
        PopupSpin* p = self.Get();
        return p && p->isRotate;
    });
    // The segment under the arrow counts from the first frame: a claim at once pays it.
    SetSegment(SegmentAt(arrowAngle));
    if (btnNoThanks) btnNoThanks->gameObject().SetActive(false);
    StartRoutine(ShowNoThanksLater());
    if (btnClaim) btnClaim->SetListener([this] { OnClaim(); });
    if (btnNoThanks) btnNoThanks->SetListener([this] { OnNoThanks(); });
    // Bursts still falling from an earlier show are put away.
    for (ConfettiBurst* b : confetti_) b->gameObject().SetActive(false);
    if (isWin) StartRoutine(Confetti());
    ChooseHero();
}

void PopupSpin::ChooseHero() {
    heroID = ItemID::Danh_Gan_1;
    if (!User::Instance().userData) return;
    User& u = User::Instance();
    if (u.Item(ItemID::PlayingLevel) == 1) return;
    int best = -1;
    auto rank = [](ItemID id) {
        const auto& m = ItemType::MeelesMergeOrder();
        const auto& r = ItemType::RangesMergeOrder();
        for (size_t k = 0; k < m.size(); ++k)
            if (m[k] == id) return int(k);
        for (size_t k = 0; k < r.size(); ++k)
            if (r[k] == id) return int(k);
        return -1;
    };
    for (ItemID id : u.doiHinh().quanIDs)
        if (int r = rank(id); r > best) {
            best = r;
            heroID = id;
        }
}

Routine PopupSpin::ShowNoThanksLater() {
    co_await WaitRealtime(2.0);
    if (btnNoThanks) btnNoThanks->gameObject().SetActive(true);
}

Routine PopupSpin::Confetti() {
    while (isContinue) {
        co_await WaitRealtime(1.0);
        if (rootObj) ConfettiBurst::LaunchIdle(confetti_, *rootObj, confettiSeed_);
    }
}

void PopupSpin::Update() {
    if (!isRotate) return;
    arrowAngle -= rotateSpeed;
    if (arrowAngle < 0) arrowAngle += 360.0f;
    int seg = SegmentAt(arrowAngle);
    if (seg != spinIdx) SetSegment(seg);
}

void PopupSpin::OnClaim() {
    if (paid || isClosing) return;
    PlaySound("BtnClick");
    isRotate = false;
    Vibrate(IVibration::Kind::Medium);  // the wheel stops on the segment under the arrow
    Ref<PopupSpin> self(this);
    Services().ads->ShowVideoReward(
        AdLocation::Spin,
        [self] {
            if (PopupSpin* p = self.Get()) p->Pay(p->mulReward);
        },
        [self] {
            PopupNotice::ShowAdsUnavailable();
            if (PopupSpin* p = self.Get()) {
                p->isRotate = true;
                p->Services().audio->PlaySoundWhile("LuckySpin", [self] {
                    PopupSpin* q = self.Get();
                    return q && q->isRotate;
                });
            }
        });
}

void PopupSpin::OnNoThanks() {
    if (paid || isClosing) return;
    PlaySound("BtnClick");
    Pay(reward);
    Services().ads->ShowInterstitial("spin_no_thank");
}

void PopupSpin::Pay(int claimGold) {
    if (paid) return;  // one payment per showing, however often the buttons are pressed
    paid = true;
    claimGold = std::max(claimGold, 0);
    Vibrate(IVibration::Kind::Medium);
    // The whole reward is in the store before anything flies: quitting mid-flight loses nothing.
    User& u = User::Instance();
    if (u.userData) {
        u.AddItem(ItemID::Gold, claimGold, AdLocation::None);
        Services().player->SaveOnce();  // the claim is one step: paid once, saved once
    }
    Ref<PopupSpin> self(this);
    const Vec2 from = coinIcon ? coinIcon->CanvasCenter() : Vec2{270, 500};
    // The popup closes as the last coin lands (the flight is over).
    CoinFlight::Fly(*Services().audio, claimGold, CoinFlight::Fifties(claimGold), from, [self] {
        if (PopupSpin* p = self.Get()) p->Close();
    });
}

void PopupSpin::Close() {
    bool first = !isClosing && !skipClose;
    Popup::Close();
    isRotate = false;
    isContinue = false;
    if (!first) return;
    // Closing offers the bonus level when there is one, else loads the next match.
    GameContext& ctx = Services();
    if (!ctx.screens->OfferBonusLevel()) ctx.screens->LoadScene("GameScene");
}

}  // namespace mf
