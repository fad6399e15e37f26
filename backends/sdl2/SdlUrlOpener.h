#pragma once

// Opens an address with the system's own handler through SDL (the desktop's default browser);
// no shell sees the address. LinkOpener has checked it before.

#include "services/IUrlOpener.h"

namespace mf {

class SdlUrlOpener final : public IUrlOpener {
public:
    bool OpenUrl(const std::string& url) override;
};

}  // namespace mf
