#include "services/UserPlayerStore.h"

#include "player/ShopManager.h"
#include "player/User.h"

namespace mf {

void UserPlayerStore::SaveOnce() {
    // Parts of the record are rewritten in place (the army): the whole record is written.
    User::Instance().MarkChanged();
    User::Instance().Save();
}

void UserPlayerStore::UnlockMapsByLevel(int playingLevel) {
    if (shop_.ready()) shop_.UnlockMapsByLevel(playingLevel);
}

ItemID UserPlayerStore::MapInUse() const {
    return shop_.ready() ? shop_.MapToShow() : ItemID::mapBG_1;
}

}  // namespace mf
