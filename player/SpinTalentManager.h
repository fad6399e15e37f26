#pragma once

// The talent spin's store: a spin counter and a free-spin flag, in "SpinTalentManagerPath".

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "player/UserSpinTalent.h"

namespace mf {

class SpinTalentManager {
public:
    static constexpr std::string_view Path = "SpinTalentManagerPath";
    static constexpr int maxSpinFree = 1;

    explicit SpinTalentManager(std::function<std::int64_t()> nowUnixSeconds = {});

    // Reads the file; without a readable record makes a new one (0, false) and saves it. A
    // negative count read is brought back to 0.
    void Init();
    bool ready() const { return data_.has_value(); }
    bool Save();
    const UserSpinTalent& data() const { return *data_; }

    int SpinCount() const { return data_->spinCount; }
    void SetSpinCount(int value);
    bool SpinFree() const { return data_->spinFree; }
    void SetSpinFree(bool value);

private:
    std::function<std::int64_t()> now_;
    std::optional<UserSpinTalent> data_;
};

}  // namespace mf
