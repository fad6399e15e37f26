#pragma once

// The running binary's shop, collection and talent stores: made once, on first use, over the
// player store, and read by the board's and the interface's parts of the binary.

namespace mf {

class PlayerStores;

PlayerStores& AppStores();

}  // namespace mf
