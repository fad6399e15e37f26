#include "characters/CharacterDataContext.h"

#include "characters/CharacterDataGameContext.h"

namespace mf {

namespace {
std::shared_ptr<const CharacterDataContext>& ContextSlot() {
    static std::shared_ptr<const CharacterDataContext> context;
    return context;
}
}  // namespace

const CharacterDataContext& CharacterDataContext::Current() {
    auto& slot = ContextSlot();
    if (!slot) slot = std::make_shared<CharacterDataGameContext>();
    return *slot;
}

void CharacterDataContext::Install(std::shared_ptr<const CharacterDataContext> context) {
    ContextSlot() = std::move(context);
}

}  // namespace mf
