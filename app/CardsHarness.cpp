// The card screen and the new-character popup as scripts see them: the dump keys `skills` (each
// card skill's id, level, unlocked flag, advertisements watched and price), `usingSkill`, `card`
// (the open card screen's tab and the cells it shows) and `newCharacter` (the open
// announcement), and the line `close POPUP`, which closes that popup when it is shown (long runs
// that meet the card screen's one opening by itself on the way).

#include <span>
#include <string>

#include <nlohmann/json.hpp>

#include "app/AppExtension.h"
#include "app/ScriptRunner.h"
#include "engine/GameObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "player/User.h"
#include "player/UserData.h"
#include "player/UserSkill.h"
#include "ui/CardCellView.h"
#include "ui/PopupCard.h"
#include "ui/PopupManager.h"
#include "ui/PopupNewCharacter.h"
#include "ui/SkillCellView.h"

namespace mf {

namespace {
// Yields the popup only while it is shown. A missing manager, a null from GetPopup and a popup of
// another type all end as null, because dynamic_cast gives null for a null or mismatched pointer;
// the dump keys then report null.
template <class T>
T* Shown(PopupID id) {
    auto* m = PopupManager::Instance();
    auto* p = m ? dynamic_cast<T*>(m->GetPopup(id)) : nullptr;
    return p && p->IsShown() ? p : nullptr;
}
// A null element counts as off, so an element the screen lacks reads the same as a hidden one.
// Parents count too: an active element under an inactive parent is off.
bool CardOn(const UiElement* e) {
    return e && e->gameObject().activeInHierarchy();
}
const char* TabName(PopupCard::PopupCardTab t) {
    switch (t) {
        case PopupCard::PopupCardTab::Melee:
            return "Melee";
        case PopupCard::PopupCardTab::Range:
            return "Range";
        case PopupCard::PopupCardTab::Skill:
            return "Skill";
    }
    // A value outside the three tabs still gives a string, so the dump never builds JSON from a
    // null pointer.
    return "?";
}
}  // namespace

// The lambdas capture nothing and look up the user or the popup at each call, so one registration
// serves the whole run and no pointer is kept between calls.
MF_APP_EXTENSION(Cards, 210) {
    if (!runner) return;
    runner->RegisterCommand(
        "close",
        [](std::span<const std::string> args) -> ScriptRunner::Result {
            if (args.size() != 1)
                return ScriptRunner::Result::BadLine("close takes one popup name");
            // The loop below tries only the values from 0 through None; testing PopupGDPR by
            // itself makes its name known whatever its value.
            bool known = PopupIDName(PopupID::PopupGDPR) == args[0];
            for (int k = 0; k <= int(PopupID::None) && !known; ++k)
                known = PopupIDName(PopupID(k)) == args[0];
            // A misspelt name is a bad line, while a known popup that is not open falls through to
            // Ok, so a script may send `close` without knowing whether the popup came up.
            if (!known) return ScriptRunner::Result::BadLine("no popup named " + args[0]);
            if (auto* m = PopupManager::Instance())
                for (Popup* p : m->GetOpeningPopups())
                    if (PopupIDName(p->popupID) == args[0] && p->IsShown()) p->Close();
            return ScriptRunner::Result::Ok();
        },
        "close POPUP");
    runner->RegisterDumpKey("skills", []() -> nlohmann::json {
        const User& u = User::Instance();
        // Null means there is no user data, which a script can tell from an empty array: data
        // present, but no skill to list.
        if (!u.userData) return nullptr;
        nlohmann::json out = nlohmann::json::array();
        for (const UserSkill& s : u.userData->skills) {
            // Entries without a skill are dropped, so a position in the dump need not match the
            // index in userData->skills.
            if (s.id == ItemID::Skill_None) continue;
            out.push_back({{"id", ItemIDName(s.id)},
                           {"level", s.currentLevel},
                           {"unlocked", s.unlocked},
                           {"adsWatched", s.adsWatched},
                           {"price", s.goldUpgrade}});
        }
        return out;
    });
    runner->RegisterDumpKey("usingSkill", []() -> nlohmann::json {
        const User& u = User::Instance();
        if (!u.userData) return nullptr;
        return std::string(ItemIDName(u.UsingSkill()));
    });
    runner->RegisterDumpKey("card", []() -> nlohmann::json {
        PopupCard* p = Shown<PopupCard>(PopupID::PopupCard);
        if (!p) return nullptr;
        nlohmann::json cells = nlohmann::json::array();
        // Character cells come first and skill cells follow in the same array; the two kinds carry
        // different keys, such as `hp` here and `price` below.
        for (const CardCellView* c : p->listCards)
            cells.push_back({{"id", ItemIDName(c->unit)},
                             {"name", c->nameTxt->text},
                             {"unlocked", c->unlocked},
                             {"hp", c->hpTxt->text},
                             {"atk", c->dmgTxt->text}});
        for (const SkillCellView* c : p->listSkills) {
            // Progress, lock and price texts are read only while their part shows and are empty
            // otherwise, so a script does not take the text of a hidden label for something on the
            // screen.
            nlohmann::json j{{"id", ItemIDName(c->skillID)},
                             {"level", c->levelTxt->text},
                             {"ads", CardOn(c->btnAds)},
                             {"progress", CardOn(c->progressBarParent) ? c->progressTxt->text : ""},
                             {"lock", CardOn(c->lockTxt) ? c->lockTxt->text : ""},
                             {"upgrade", CardOn(c->btnUpgrade)},
                             {"price", CardOn(c->priceBlock) ? c->txtGoldUpgrade->text : ""},
                             {"adsHint", CardOn(c->textAds)},
                             {"max", CardOn(c->maxLevelText)},
                             {"selected", CardOn(c->selected)}};
            // The damage label wins while it shows; otherwise txtPower is read without asking
            // whether it is visible.
            j["power"] = CardOn(c->skillDmgTxt) ? c->skillDmgTxt->text : c->txtPower->text;
            cells.push_back(j);
        }
        return {{"tab", TabName(p->tab())}, {"skillTab", CardOn(p->btnSkill)}, {"cells", cells}};
    });
    runner->RegisterDumpKey("newCharacter", []() -> nlohmann::json {
        PopupNewCharacter* p = Shown<PopupNewCharacter>(PopupID::PopupNewCharacter);
        if (!p) return nullptr;
        // Title and stats are the label texts, whereas `reward` is the number the popup holds.
        return {{"title", p->txtTitle->text}, {"id", ItemIDName(p->heroID)},
                {"atk", p->txtAtk->text},     {"hp", p->txtHp->text},
                {"ads", CardOn(p->btnAds)},   {"reward", p->goldReward}};
    });
}

}  // namespace mf
