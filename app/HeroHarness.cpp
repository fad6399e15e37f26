// The hero screens' part of the harness: the dump key `hero`, the key facts of the front-most
// hero popup while one is shown (which popup, the hero it shows, its stats, level, the price of
// the next level, the buttons shown and lit, the evolution meter and the skill box).

#include <vector>

#include <nlohmann/json.hpp>

#include "app/AppExtension.h"
#include "app/ScriptRunner.h"
#include "engine/GameObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "ui/PopupEvolve.h"
#include "ui/PopupEvovleDone.h"
#include "ui/PopupHero.h"
#include "ui/PopupManager.h"
#include "ui/PopupUpLevelHero.h"

namespace mf {

namespace {

// A null pointer counts as off, so a popup field that was never set can be passed straight in.
bool HeroOn(const Component* c) {
    return c && c->gameObject().activeInHierarchy();
}

// The two popups that expose a HeroView share these keys, and each adds its own on top. The type
// is cast to int, so the dump holds a plain number for it.
nlohmann::json ViewJson(const HeroView& v) {
    return {{"id", ToString(v.id)}, {"name", v.name},       {"level", v.level},
            {"cap", v.cap},         {"star", v.star},       {"dmg", v.dmg},
            {"dmgPlus", v.dmgPlus}, {"hp", v.hp},           {"hpPlus", v.hpPlus},
            {"type", int(v.type)},  {"skill", v.skillName}, {"price", v.levelUpPrice}};
}

// The first shown popup from the front that is one of the four hero kinds supplies the facts. A
// shown popup of another kind is passed over, so it does not hide a hero popup behind it. With no
// manager or no match the result is null: DumpLine then leaves out the key, and Lookup reports it
// as missing.
nlohmann::json HeroFacts() {
    auto* m = PopupManager::Instance();
    if (!m) return nullptr;
    const std::vector<Popup*> open = m->GetOpeningPopups();  // back to front
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        Popup* p = *it;
        if (!p->IsShown()) continue;
        if (auto* h = dynamic_cast<PopupHero*>(p)) {
            nlohmann::json j = ViewJson(h->view());
            j["popup"] = "PopupHero";
            // The txt keys hold what the labels say, while dmg, hp and level from ViewJson come
            // from the view, so a script can check one against the other.
            j["txtDmg"] = h->block.txtDmg->text;
            j["txtDmgPlus"] = h->block.txtDmgPlus->text;
            j["txtHp"] = h->block.txtHp->text;
            j["txtHpPlus"] = h->block.txtHpPlus->text;
            j["txtLevel"] = h->block.txtLevel->text;
            j["upLevel"] = HeroOn(h->btnUpLevel);
            j["upLevelLit"] = h->upLevelHighlighted;
            j["evolve"] = HeroOn(h->btnEvolve);
            j["evolveLit"] = h->evolveHighlighted;
            // A hidden meter keeps its key with the value null, so `expect hero.meter=null` passes
            // while PopupHero is the one reported.
            j["meter"] = HeroOn(h->evolveMeter) ? nlohmann::json(h->txtEvolve->text) : nullptr;
            j["skillCaption"] = h->skillInfo.txtID->text;
            return j;
        }
        if (auto* u = dynamic_cast<PopupUpLevelHero*>(p)) {
            nlohmann::json j = ViewJson(u->view());
            j["popup"] = "PopupUpLevelHero";
            j["txtGold"] = HeroOn(u->priceObj) ? nlohmann::json(u->txtGold->text) : nullptr;
            j["upgrade"] = HeroOn(u->btnUpgrade);
            j["upgradeLit"] = u->upgradeHighlighted;
            // Starting from an empty array gives [] when no row is shown. Rows with their
            // background off are skipped, so indexes count shown rows: if the first of three is
            // hidden, hero.milestones.0 is the second.
            nlohmann::json rows = nlohmann::json::array();
            for (const UI_UnlockLevel& r : u->unlockLevels)
                if (HeroOn(r.bg)) rows.push_back(UiText::PlainText(r.text->text));
            j["milestones"] = rows;
            return j;
        }
        // These values come straight from the labels, without a HeroView. The highlight and the
        // button's interactable flag are separate keys because they are separate states.
        if (auto* e = dynamic_cast<PopupEvolve*>(p)) {
            return {{"popup", "PopupEvolve"},
                    {"id", ToString(e->heroID)},
                    {"cap", e->evolveUI.txtCap->text},
                    {"dmg", e->evolveUI.txtDmg->text},
                    {"dmgPlus", e->evolveUI.txtDmgPlus->text},
                    {"hp", e->evolveUI.txtHp->text},
                    {"hpPlus", e->evolveUI.txtHpPlus->text},
                    {"evolveLit", e->evolveHighlighted},
                    {"pressable", e->btnEvolveNow->interactable}};
        }
        if (auto* d = dynamic_cast<PopupEvovleDone*>(p)) {
            return {{"popup", "PopupEvovleDone"}, {"id", ToString(d->heroID)},
                    {"level", d->txtLevel->text}, {"dmg", d->txtDmg->text},
                    {"hp", d->txtHp->text},       {"description", d->txtDescription->text},
                    {"newRank", d->newRankShown}};
        }
    }
    return nullptr;
}

}  // namespace

MF_APP_EXTENSION(Heroes, 210) {
    (void)host;
    if (!runner) return;
    // The function runs again for each dump, expect or until test, so the facts are those of that
    // moment.
    runner->RegisterDumpKey("hero", [] { return HeroFacts(); });
}

}  // namespace mf
