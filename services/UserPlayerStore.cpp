#include "services/UserPlayerStore.h"

#include "player/User.h"

namespace mf {

void UserPlayerStore::SaveOnce() {
    User::Instance().Save();
}

}  // namespace mf
