/*
 * Holds a spin count and a free-spin flag in one record that Init reads or creates; each setter
 * changes the record and saves it at once. Init has to come first, because the accessors
 * dereference data_ unchecked.
 */
#include "player/SpinTalentManager.h"

#include <algorithm>
#include <chrono>

#include "player/DataPersistent.h"

namespace mf {

SpinTalentManager::SpinTalentManager(std::function<std::int64_t()> now) : now_(std::move(now)) {}

void SpinTalentManager::Init() {
    const std::int64_t now = now_ ? now_()
                                  : std::chrono::duration_cast<std::chrono::seconds>(
                                        std::chrono::system_clock::now().time_since_epoch())
                                        .count();
    if (auto record = DataPersistent::ReadOrSetAside<UserSpinTalent>(Path, now)) {
        data_ = *record;
        // The corrected count stays in memory until the next save.
        data_->spinCount = std::max(0, data_->spinCount);
        return;
    }
    data_ = UserSpinTalent{};
    Save();
}

bool SpinTalentManager::Save() {
    // Nothing to write before Init counts as success.
    if (!data_) return true;
    return DataPersistent::SaveData(Path, &*data_, true);
}

void SpinTalentManager::SetSpinCount(int value) {
    data_->spinCount = std::max(0, value);
    Save();
}

void SpinTalentManager::SetSpinFree(bool value) {
    data_->spinFree = value;
    Save();
}

}  // namespace mf
