#include "board/LevelBonusStage.h"

#include "board/BoardLinks.h"
#include "board/LevelStage.h"
#include "characters/MainCharacter.h"
#include "engine/Log.h"

namespace mf {

LevelBonusStage::~LevelBonusStage() {
    for (Slot* s : allSlots)
        if (s->content() && s->content()->slot == s) s->content()->slot = nullptr;
}

void LevelBonusStage::SetPosition(BattleVec3 p) {
    position = p;
    // Only the start places a stage: its units have just been made and take their depth again.
    for (Slot* s : allSlots) {
        s->SnapContent();
        s->SetupDepth();
    }
}

Slot* LevelBonusStage::FindSlot(const int2& pos) const {
    for (Slot* s : allSlots)
        if (s->position() == pos) return s;
    return nullptr;
}

void LevelBonusStage::SpawnDoiHinh(const LevelBonusData& data) {
    const auto& d = data.levelBonusDoiHinh;
    ItemID strongest = LevelStage::Strongest(d.quanIDs);
    const size_t n = std::min(d.quanIDs.size(), d.quanSlots.size());
    for (size_t i = 0; i < n; ++i)
        SpawnContent(d.quanIDs[i], d.quanSlots[i], d.quanIDs[i] == strongest ? 1.5f : 1.f);
}

MainCharacter* LevelBonusStage::SpawnContent(ItemID id, const int2& pos, float scale) {
    Slot* slot = FindSlot(pos);
    if (!slot) {
        Log::Error("No slot at ({}, {}) for {}", pos.x, pos.y, ToString(id));
        return nullptr;
    }
    MainCharacter* unit = BoardLinks::makeUnit(id, slot->side());
    if (!unit) {
        Log::Error("No unit template for {}", ToString(id));
        return nullptr;
    }
    slot->PutNew(unit);
    unit->scale = scale;
    return unit;
}

void LevelBonusStage::SaveDoiHinhAllSide(LevelBonusDoiHinh& doiHinh) {
    doiHinh.quanIDs.clear();
    doiHinh.quanSlots.clear();
    for (Slot* s : allSlots) {
        if (!s->content()) continue;
        doiHinh.quanIDs.push_back(s->content()->id);
        doiHinh.quanSlots.push_back(s->position());
    }
}

void LevelBonusStage::LoadDoiHinhLevelBonus(const LevelBonusDoiHinh& doiHinh) {
    const size_t n = std::min(doiHinh.quanIDs.size(), doiHinh.quanSlots.size());
    for (size_t i = 0; i < n; ++i) {
        Slot* slot = FindSlot(doiHinh.quanSlots[i]);
        if (!slot) continue;
        if (MainCharacter* unit = BoardLinks::makeBareUnit(doiHinh.quanIDs[i])) slot->content(unit);
    }
}

void LevelBonusStage::SaveData(LevelBonusData& data) {
    data.level = level;
    SaveDoiHinhAllSide(data.levelBonusDoiHinh);
}

void LevelBonusStage::ClearUnits() {
    for (Slot* s : allSlots) {
        if (MainCharacter* unit = s->content()) {
            s->content(nullptr);
            unit->slot = nullptr;
            BoardLinks::killUnit(unit);
        }
    }
}

}  // namespace mf
