/*
 * Gathers the file names that the stores and the preferences each declare into one list, so a
 * renamed constant carries over by itself while an added store needs its own entry.
 */
#include "player/SaveFiles.h"

#include "engine/Prefs.h"
#include "player/CollectionManager.h"
#include "player/DailyRewardManager.h"
#include "player/ShopManager.h"
#include "player/SpinTalentManager.h"
#include "player/TimeSchedule.h"
#include "player/User.h"

namespace mf {

const std::vector<std::string>& SaveFiles::Names() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const std::vector<std::string> names = {
        std::string(User::UserDataPath),
        std::string(TimeSchedule::TimeSchedulePath),
        std::string(CollectionManager::Path),
        std::string(ShopManager::Path),
        std::string(DailyRewardManager::DailyRewardPersistentDataPath),
        std::string(SpinTalentManager::Path),
        std::string(Prefs::kFileName),
    };
    return names;
}

}  // namespace mf
