/*
 * Keeps one shared service in a function-local static, created on first use; setting null installs
 * a new NullAdsService, so the slot stays filled.
 */
#include "services/IAdsService.h"

namespace mf {

namespace {
std::shared_ptr<IAdsService>& Slot() {
    static std::shared_ptr<IAdsService> service = std::make_shared<NullAdsService>();
    return service;
}
}  // namespace

IAdsService& IAdsService::Current() {
    return *Slot();
}

void IAdsService::SetCurrent(std::shared_ptr<IAdsService> service) {
    Slot() = service ? std::move(service) : std::make_shared<NullAdsService>();
}

}  // namespace mf
