#pragma once

// The platform's own way of opening an address in the device's browser (the window's backend
// hands it to the system; nothing goes through a shell). Only LinkOpener calls it, after its
// checks; RecordingUrlOpener keeps what a test's game would have opened.

#include <string>
#include <vector>

namespace mf {

class IUrlOpener {
public:
    virtual ~IUrlOpener() = default;
    // False (logged by the opener) when the platform could not open it.
    virtual bool OpenUrl(const std::string& url) = 0;
};

class RecordingUrlOpener final : public IUrlOpener {
public:
    std::vector<std::string> opened;
    bool OpenUrl(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
};

}  // namespace mf
