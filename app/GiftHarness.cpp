// The gift and the airplane as scripts see them: the dump keys `gift` (the HUD's gift: its coins,
// its parts, which of its buttons shows, and the gift popup's own reading while it is open) and
// `newMap` (the new map popup's map and the bonuses it shows) and `mayBay` (whether the airplane
// shows and the two units it offers).

#include <nlohmann/json.hpp>

#include "app/AppExtension.h"
#include "engine/GameObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "ui/ConQua.h"
#include "ui/GameScene.h"
#include "ui/MayBay.h"
#include "ui/PopupConQua.h"
#include "ui/PopupManager.h"
#include "ui/PopupNewMap.h"

namespace mf {

namespace {
bool Shown(const UiElement* e) {
    return e && e->gameObject().activeInHierarchy();
}
}  // namespace

MF_APP_EXTENSION(Gift, 220) {
    if (!runner) return;
    runner->RegisterDumpKey("gift", []() -> nlohmann::json {
        GameScene* g = GameScene::main();
        if (!g) return nullptr;
        auto* flight = [&]() -> ConQua* {
            for (UiButton* b : {g->conQuaLeft, g->conQuaRight})
                if (b)
                    if (auto* c = b->gameObject().GetComponent<ConQua>(); c && c->flying())
                        return c;
            return nullptr;
        }();
        nlohmann::json j{{"gold", g->quaGold},           {"parts", g->randomReward},
                         {"left", Shown(g->conQuaLeft)}, {"right", Shown(g->conQuaRight)},
                         {"flying", flight != nullptr},  {"box", Shown(g->quaBox)}};
        auto* m = PopupManager::Instance();
        if (auto* p = m ? dynamic_cast<PopupConQua*>(m->GetPopup(PopupID::PopupConQua)) : nullptr;
            p && p->IsShown())
            j["popup"] = {{"gold", p->gold}, {"parts", p->randomIndex}, {"claimed", p->isCalim}};
        return j;
    });
    runner->RegisterDumpKey("newMap", []() -> nlohmann::json {
        auto* m = PopupManager::Instance();
        auto* p = m ? dynamic_cast<PopupNewMap*>(m->GetPopup(PopupID::PopupNewMap)) : nullptr;
        if (!p || !p->IsShown()) return nullptr;
        nlohmann::json j{{"map", std::string(ItemIDName(p->mapID))}};
        if (p->hpIcon && p->hpIcon->gameObject().activeSelf()) j["hp"] = p->hpTxt->text;
        if (p->atkIcon && p->atkIcon->gameObject().activeSelf()) j["atk"] = p->atkTxt->text;
        return j;
    });
    runner->RegisterDumpKey("mayBay", []() -> nlohmann::json {
        GameScene* g = GameScene::main();
        if (!g || !g->btnMayBay) return nullptr;
        auto* m = g->btnMayBay->gameObject().GetComponent<MayBay>();
        nlohmann::json j{{"shown", Shown(g->btnMayBay)}};
        if (m) {
            j["melee"] = std::string(ItemIDName(m->idMelee));
            j["range"] = std::string(ItemIDName(m->idRange));
        }
        return j;
    });
}

}  // namespace mf
