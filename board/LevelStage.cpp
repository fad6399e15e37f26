#include "board/LevelStage.h"

#include "board/BoardLinks.h"
#include "board/GridCreator.h"
#include "characters/MainCharacter.h"
#include "core/GameEvent.h"
#include "engine/Log.h"

namespace mf {

LevelStage::LevelStage() = default;

LevelStage::~LevelStage() {
    for (Slot* s : allSlots)
        if (s->content() && s->content()->slot == s) s->content()->slot = nullptr;
}

void LevelStage::SetPosition(BattleVec3 p) {
    position = p;
    // Only the start places a stage: its units have just been made and take their depth again.
    for (Slot* s : allSlots) {
        s->SnapContent();
        s->SetupDepth();
    }
}

Slot* LevelStage::FindSlot(const int2& pos) const {
    for (Slot* s : allSlots)
        if (s->position() == pos) return s;
    return nullptr;
}

ItemID LevelStage::Strongest(const std::vector<ItemID>& ids) {
    ItemID best = ItemID::None;
    int bestAtk = 0;
    for (ItemID id : ids) {
        int atk = BoardLinks::baseAtk(id);
        if (best == ItemID::None || atk > bestAtk) {
            best = id;
            bestAtk = atk;
        }
    }
    return best;
}

void LevelStage::SpawnEnemyData(const LevelData& data) {
    SpawnDoiHinhEnemy(data.doiHinh, data.level);
    SpawnDoiHinh(BoardLinks::playerFormation());
}

void LevelStage::SpawnDoiHinhEnemy(const DoiHinh& doiHinh, int lv) {
    const size_t n = std::min(doiHinh.quanIDs.size(), doiHinh.quanSlots.size());
    if (!GridCreator::Instance().IsBossLevel(lv)) {
        for (size_t i = 0; i < n; ++i) SpawnContent(doiHinh.quanIDs[i], doiHinh.quanSlots[i], 1);
        return;
    }
    // A boss level: only the first unit of the strongest type stands enlarged.
    ItemID strongest = Strongest(doiHinh.quanIDs);
    bool enlarged = false;
    for (size_t i = 0; i < n; ++i) {
        bool big = !enlarged && doiHinh.quanIDs[i] == strongest;
        enlarged = enlarged || big;
        SpawnContent(doiHinh.quanIDs[i], doiHinh.quanSlots[i], big ? 1.5f : 1.f);
    }
}

void LevelStage::SpawnDoiHinh(const DoiHinh& doiHinh) {
    // Copy: spawning may be asked with the very formation that a later save rewrites.
    const DoiHinh d = doiHinh;
    const size_t n = std::min(d.quanIDs.size(), d.quanSlots.size());
    for (size_t i = 0; i < n; ++i) SpawnContent(d.quanIDs[i], d.quanSlots[i], 1);
}

MainCharacter* LevelStage::SpawnContent(ItemID id, const int2& pos, float scale) {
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

void LevelStage::SaveDoiHinh(DoiHinh& doiHinh, CharacterSide side) {
    doiHinh.quanIDs.clear();
    doiHinh.quanSlots.clear();
    for (Slot* s : allSlots) {
        if (s->side() != side || !s->content()) continue;
        doiHinh.quanIDs.push_back(s->content()->id);
        doiHinh.quanSlots.push_back(s->position());
    }
    if (side == CharacterSide::Player) {
        BoardLinks::savePlayer();
        GameEvent::OnDoiHinhChanged.Invoke();
    }
}

void LevelStage::LoadDoiHinh(const DoiHinh& doiHinh) {
    const size_t n = std::min(doiHinh.quanIDs.size(), doiHinh.quanSlots.size());
    for (size_t i = 0; i < n; ++i) {
        Slot* slot = FindSlot(doiHinh.quanSlots[i]);
        if (!slot) continue;
        if (MainCharacter* unit = BoardLinks::makeBareUnit(doiHinh.quanIDs[i])) slot->content(unit);
    }
}

void LevelStage::SaveData(LevelData& data) {
    data.level = level;
    SaveDoiHinh(data.doiHinh, CharacterSide::Enemy);
}

void LevelStage::ClearUnits() {
    for (Slot* s : allSlots) {
        if (MainCharacter* unit = s->content()) {
            s->content(nullptr);
            unit->slot = nullptr;
            BoardLinks::killUnit(unit);
        }
    }
}

}  // namespace mf
