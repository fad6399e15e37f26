#pragma once

// The advertising network as the advertising manager sees it: whether an advertisement of a
// kind is ready, showing one with callbacks, and the bottom banner. A provider may call back at
// once or frames later, in any order and more than once; the manager settles each request once.

#include <functional>
#include <string>
#include <string_view>

namespace mf {

enum class AdKind { Rewarded, Interstitial, AppOpen, Banner };

struct AdCallbacks {
    std::function<void()> opened;
    std::function<void()> rewarded;
    std::function<void()> closed;
    std::function<void(const std::string&)> showFailed;
};

class IAdProvider {
public:
    virtual ~IAdProvider() = default;
    virtual void SetConsent(bool consent) = 0;
    // An advertisement of that kind is loaded and can be shown now.
    virtual bool IsAvailable(AdKind kind) const = 0;
    virtual void Show(AdKind kind, std::string_view placement, AdCallbacks callbacks) = 0;
    // The bottom banner; false when none could be loaded.
    virtual bool ShowBanner(bool shown) = 0;
    // Real (unscaled) seconds since the last call.
    virtual void Update(double realSeconds) = 0;
};

}  // namespace mf
