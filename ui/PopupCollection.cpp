/*
 * Builds one row for each entry of the catalog's collection table and keeps the rows in step with
 * the player's collection records. Build creates the widgets with empty texts, and OnShow fills
 * them through SetData, so units gained since the last opening show up. A claim is decided by the
 * collection manager; only when it reports a payment is the row refreshed and the coins flown.
 * `cells` ties this together: the painters read it by index and OnClaim searches it by unit.
 */
#include "ui/PopupCollection.h"

#include "characters/CharacterData.h"
#include "characters/CharacterDataManager.h"
#include "core/NumberUtils.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "player/CollectionManager.h"
#include "player/PlayerCatalog.h"
#include "services/GameContext.h"
#include "ui/AudioAssistant.h"
#include "ui/CoinFlight.h"
#include "ui/PopupNotice.h"
#include "ui/UiArt.h"
#include "ui/UiFactory.h"

namespace mf {

namespace {
// The distance from one row's top to the next. Rows are 8 shorter than this, which leaves the gap
// between them: they start at 100, 192, 284 and so on, and a table of eight ends at 828, inside
// the 880 panel.
constexpr float kRow = 92;

// Falls back to the text of the id when the unit has no character data or its name is empty.
std::string NameOf(ItemID id) {
    const CharacterData* d = CharacterDataManager::Instance().Get(id);
    return d && !d->characterName.empty() ? d->characterName : ToString(id);
}
}  // namespace

void PopupCollection::Build() {
    AddBackdrop(0.7f);
    UiImage* panel = AddPanel(540, 880, "COLLECTION");
    AddCloseButton();
    GameObject& p = panel->gameObject();
    const auto& table = PlayerCatalog::Current().listWordsCollections;
    for (size_t i = 0; i < table.size(); ++i) {
        CollectionCellView c;
        c.collectionID = table[i].unit;
        c.reward = table[i].reward;
        const std::string id = ToString(c.collectionID);
        UiImage* row =
            UiFactory::Image(p, "cell_" + id, {0.5f, 0}, {0, 100 + kRow * static_cast<float>(i)},
                             {500, kRow - 8}, UiPalette::PanelLight, 14);
        c.root = row;
        GameObject& r = row->gameObject();
        c.picture = UiFactory::Image(r, "picture", {0, 0.5f}, {16, 0}, {70, 70}, Color(0, 0, 0, 0));
        // The painter keeps an index, not a pointer to the cell: `c` is a local copy, and `cells`
        // can move its elements as it grows in this loop. The cell is appended only after the
        // painter is set, hence the bounds check inside.
        const size_t k = i;
        c.picture->painter = [this, k](DrawList& l, const UiRect& rect) {
            if (k >= cells.size()) return;
            const CollectionCellView& cell = cells[k];
            // Read again at each paint, so SetData only has to change the flag for the picture to
            // replace the silhouette.
            if (cell.owned) {
                UiArt::ItemIcon(l, cell.collectionID, rect);
                return;
            }
            // The silhouette of a unit not yet owned.
            l.Circle({rect.x + rect.w / 2, rect.y + rect.h / 2}, rect.w / 2, HexColor(0x11183A));
            l.Text({rect.x + rect.w / 2, rect.y + rect.h / 2}, 34, "?", HexColor(0x6C757D));
        };
        c.txtName = UiFactory::Text(r, "txtName", "", {0, 0.5f}, {100, -16}, {220, 30}, 24);
        c.txtName->align = TextAlign::Left;
        c.txtTitle = UiFactory::Text(r, "txtTitle", "", {0, 0.5f}, {100, 16}, {220, 26}, 18,
                                     HexColor(0xC9D6F2));
        c.txtTitle->align = TextAlign::Left;
        c.rewardBlock = UiFactory::Group(r, "reward", {1, 0.5f}, {-12, -22}, {150, 30});
        UiImage* coin = UiFactory::Image(c.rewardBlock->gameObject(), "coin", {0, 0.5f}, {14, 0},
                                         {26, 26}, Color(0, 0, 0, 0));
        coin->painter = [](DrawList& l, const UiRect& rect) {
            UiArt::ItemIcon(l, ItemID::Gold, rect);
        };
        c.txtReward = UiFactory::Text(c.rewardBlock->gameObject(), "txtReward", "", {0.5f, 0.5f},
                                      {16, 0}, {110, 28}, 22, UiPalette::Gold);
        c.btnClaim = UiFactory::Button(r, "btnClaim_" + id, "CLAIM", {1, 0.5f}, {-17, 16},
                                       {140, 40}, UiPalette::Green, 22);
        const ItemID unit = c.collectionID;
        c.btnClaim->SetListener([this, unit] { OnClaim(unit); });
        c.unlockObject = UiFactory::Text(r, "done_" + id, "DONE", {1, 0.5f}, {-17, 0}, {140, 40},
                                         28, UiPalette::Green);
        cells.push_back(c);
    }
}

void PopupCollection::OnShow() {
    for (CollectionCellView& c : cells) SetData(c);
    Popup::OnShow();
}

void PopupCollection::SetData(CollectionCellView& c) {
    // Until the manager is ready no record is asked for, and the row takes the hidden branch
    // below; the next OnShow tries again.
    const UserCollection* record =
        collection_.ready() ? collection_.GetUserCollection(c.collectionID) : nullptr;
    if (!record) {
        Log::Warn("Collection {} has no record; its card is left out", ToString(c.collectionID));
        c.root->gameObject().SetActive(false);
        return;
    }
    // Brings back a row that an earlier showing hid for want of a record.
    c.root->gameObject().SetActive(true);
    c.isClaimed = record->isClaimed;
    c.owned = collection_.Unlocked(c.collectionID);
    const std::string name = NameOf(c.collectionID);
    c.txtName->text = name;
    c.txtTitle->text = "Unlock " + name;
    c.txtReward->text = NumberUtils::ToKMB(c.reward);
    // The button depends on the claim alone, not on ownership: for a unit not yet owned it stays
    // visible, and pressing it leads to the notice in OnClaim. The button and reward share the
    // row's right side with the done marker, so they are shown in turn.
    c.btnClaim->gameObject().SetActive(!c.isClaimed);
    c.rewardBlock->gameObject().SetActive(!c.isClaimed);
    c.unlockObject->gameObject().SetActive(c.isClaimed);
}

void PopupCollection::OnClaim(ItemID id) {
    PlaySound("BtnClick");
    CollectionCellView* cell = nullptr;
    for (CollectionCellView& c : cells)
        if (c.collectionID == id) cell = &c;
    if (!cell) return;
    // Filled in by ClaimReward; the flight below uses this amount instead of the reward stored in
    // the row.
    int paid = 0;
    switch (collection_.ClaimReward(id, &paid)) {
        case CollectionManager::Claim::NotOwned:
            PopupNotice::Show("Notice", "You have to unlock require monster to claim reward");
            return;
        case CollectionManager::Claim::AlreadyClaimed:
        // Both cases end quietly and leave the row as it is; only an unowned unit is explained to
        // the player.
        case CollectionManager::Claim::NoRecord:
            return;
        case CollectionManager::Claim::Claimed:
            break;
    }
    Vibrate(IVibration::Kind::Medium);
    // Taken before SetData hides the reward block, since the coins start from its place.
    const Vec2 from = cell->rewardBlock->CanvasCenter();
    SetData(*cell);
    CoinFlight::Fly(*Services().audio, paid, from);
}

}  // namespace mf
