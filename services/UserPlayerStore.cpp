#include "services/UserPlayerStore.h"

#include "player/User.h"

namespace mf {

void UserPlayerStore::SaveOnce() {
    // Parts of the record are rewritten in place (the army): the whole record is written.
    User::Instance().MarkChanged();
    User::Instance().Save();
}

}  // namespace mf
