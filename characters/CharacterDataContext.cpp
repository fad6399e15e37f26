/*
 * Holds the one installed context in a shared slot that Install replaces and Current reads.
 */
#include "characters/CharacterDataContext.h"

#include <stdexcept>

namespace mf {

namespace {
std::shared_ptr<const CharacterDataContext>& ContextSlot() {
    static std::shared_ptr<const CharacterDataContext> context;
    return context;
}
}  // namespace

const CharacterDataContext& CharacterDataContext::Current() {
    auto& slot = ContextSlot();
    if (!slot)
        throw std::logic_error(
            "no CharacterDataContext installed: the host installs the game's before play");
    // The reference does not keep the context alive, so it must not be held across an Install;
    // Installed gives a shared handle for that.
    return *slot;
}

std::shared_ptr<const CharacterDataContext> CharacterDataContext::Installed() {
    return ContextSlot();
}

void CharacterDataContext::Install(std::shared_ptr<const CharacterDataContext> context) {
    ContextSlot() = std::move(context);
}

}  // namespace mf
