#pragma once

// Which links the game may open: only https addresses whose host is one of the hosts the
// content lists ("Managers/Links"), with no user name, password or port in them. Texts come
// from content and may one day come from elsewhere; a link that steers the browser to another
// host, or to another program through another scheme, is refused.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mf {

class JsonReader;

class LinkRules {
public:
    static constexpr std::string_view AssetKey = "Managers/Links";

    LinkRules() = default;
    explicit LinkRules(std::vector<std::string> hosts);

    // The address to open (scheme and host in lower case), or nothing with the reason in
    // `why`.
    std::optional<std::string> Check(std::string_view link, std::string* why = nullptr) const;
    const std::vector<std::string>& hosts() const { return hosts_; }
    // The privacy page of the content (checked against the hosts when loaded).
    const std::string& privacyPolicy() const { return privacyPolicy_; }

    // Reads the content; AssetError names the file, the path inside it and the reason.
    static LinkRules Parse(const JsonReader& asset);
    static LinkRules Load();
    static void ValidateContent();

private:
    std::vector<std::string> hosts_;
    std::string privacyPolicy_;
};

}  // namespace mf
