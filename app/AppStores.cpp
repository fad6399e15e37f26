#include "app/AppStores.h"

#include <memory>

#include "player/PlayerCatalog.h"
#include "player/PlayerStores.h"
#include "player/User.h"

namespace mf {

PlayerStores& AppStores() {
    static std::unique_ptr<PlayerStores> stores = [] {
        User& user = User::Instance();
        return std::make_unique<PlayerStores>(PlayerCatalog::Current(), user,
                                              user.services().nowUnixSeconds);
    }();
    return *stores;
}

}  // namespace mf
