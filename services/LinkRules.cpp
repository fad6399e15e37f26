/*
 * Decides whether a link may be opened and returns an accepted one with its scheme and host in
 * lower case. Parse first builds the host list from the content, then runs the privacy link
 * through the same Check, so the list has to be in place by then. Hosts are compared for equality,
 * so a subdomain of a listed host needs its own entry.
 */
#include "services/LinkRules.h"

#include <algorithm>

#include "engine/AssetLoader.h"
#include "engine/JsonReader.h"

namespace mf {

namespace {

constexpr size_t kMaxLink = 2048;
constexpr std::string_view kScheme = "https://";

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

// A host name as the content may list it: letters, digits, '-' and inner dots.
bool IsHostName(std::string_view h) {
    if (h.empty() || h.size() > 253 || h.front() == '.' || h.back() == '.' ||
        h.find("..") != std::string_view::npos)
        return false;
    return std::all_of(h.begin(), h.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
    });
}

}  // namespace

// Folded here because Check looks for a lower-case host. An object without hosts refuses every
// link.
LinkRules::LinkRules(std::vector<std::string> hosts) {
    for (std::string& h : hosts) hosts_.push_back(Lower(h));
}

std::optional<std::string> LinkRules::Check(std::string_view link, std::string* why) const {
    auto refuse = [why](std::string reason) -> std::optional<std::string> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    if (link.size() > kMaxLink) return refuse("longer than 2048 characters");
    // Runs before the link is split: browsers read a backslash as a slash, so they could see
    // another host than the code below does.
    for (unsigned char c : link)
        if (c <= 0x20 || c >= 0x7F || c == '\\')
            return refuse("a space, a control character, a backslash or a non-ASCII byte");
    if (link.size() < kScheme.size() || Lower(link.substr(0, kScheme.size())) != kScheme)
        return refuse("not an https link");
    const std::string_view rest = link.substr(kScheme.size());
    // For a rest of "a.b/C?d" end is 3: the authority is "a.b", and "/C?d" is kept with its case.
    // Without a delimiter end is npos and the authority is the whole rest.
    const size_t end = rest.find_first_of("/?#");
    const std::string_view authority = rest.substr(0, end);
    // Tested before the colon, so that "name:password@host" gets this reason and not the one about
    // a port.
    if (authority.find('@') != std::string_view::npos)
        return refuse("a user name or password before the host");
    if (authority.find(':') != std::string_view::npos) return refuse("a port after the host");
    if (authority.empty()) return refuse("no host");
    const std::string host = Lower(authority);
    if (std::find(hosts_.begin(), hosts_.end(), host) == hosts_.end())
        return refuse("the host " + host + " is not one of the game's");
    return std::string(kScheme) + host +
           std::string(end == std::string_view::npos ? "" : rest.substr(end));
}

LinkRules LinkRules::Parse(const JsonReader& asset) {
    const auto hosts = asset.Get<std::vector<std::string>>("hosts");
    if (hosts.empty()) asset.FailAt("hosts", "lists no host");
    for (size_t k = 0; k < hosts.size(); ++k)
        if (!IsHostName(hosts[k]))
            asset.Child("hosts").FailAt(std::to_string(k),
                                        "\"" + hosts[k] + "\" is not a lower-case host name");
    LinkRules rules(hosts);
    const auto privacy = asset.Get<std::string>("privacyPolicy");
    std::string why;
    if (!rules.Check(privacy, &why)) asset.FailAt("privacyPolicy", "refused: " + why);
    // Kept as the content writes it, not in the form Check returns.
    rules.privacyPolicy_ = privacy;
    return rules;
}

LinkRules LinkRules::Load() {
    return Parse(AssetLoader::Load(AssetKey));
}

void LinkRules::ValidateContent() {
    (void)Load();
}

}  // namespace mf
