#include "app/AppStores.h"

#include <memory>

#include "characters/CharacterDataManager.h"
#include "player/PlayerCatalog.h"
#include "player/PlayerStores.h"
#include "player/User.h"

namespace mf {

PlayerStores& AppStores() {
    static std::unique_ptr<PlayerStores> stores = [] {
        // The hero records read their definitions (stars, skins, level prices) through the
        // catalogue: installed before the stores keep it.
        CharacterDataManager::Instance().InstallPlayerCatalog();
        User& user = User::Instance();
        return std::make_unique<PlayerStores>(PlayerCatalog::Current(), user,
                                              user.services().nowUnixSeconds);
    }();
    return *stores;
}

}  // namespace mf
