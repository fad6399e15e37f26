#include <gtest/gtest.h>

#include "engine/AssetError.h"
#include "engine/JsonReader.h"
#include "services/LinkRules.h"

namespace mf::test {
namespace {

// Only https links to a listed host, with nothing that could steer the browser elsewhere.
TEST(LinkRulesTest, OpensOnlyHttpsLinksToTheListedHosts) {
    const LinkRules rules({"good.com", "docs.good.com"});
    const struct {
        const char* link;
        const char* opened;  // nullptr: refused
    } cases[] = {
        {"https://good.com/privacy", "https://good.com/privacy"},
        {"https://docs.good.com", "https://docs.good.com"},
        {"https://good.com?x=1#top", "https://good.com?x=1#top"},
        {"HTTPS://GOOD.COM/Privacy", "https://good.com/Privacy"},  // case of the path kept
        {"http://good.com/privacy", nullptr},
        {"https://evil.com/privacy", nullptr},
        {"https://www.good.com/", nullptr},  // another host, though under a listed one
        {"https://good.com.evil.com/", nullptr},
        {"https://good.com@evil.com/", nullptr},
        {"https://user:pass@good.com/", nullptr},
        {"https://good.com:8443/", nullptr},
        {"https://good.com:443/", nullptr},
        {"https://good.com\\@evil.com/", nullptr},
        {"https://good.com./", nullptr},
        {"https:///privacy", nullptr},
        {"https://", nullptr},
        {"https:good.com", nullptr},
        {"javascript:alert(1)", nullptr},
        {"file:///etc/passwd", nullptr},
        {"good.com", nullptr},
        {"", nullptr},
        {"https://good.com/a b", nullptr},
        {"https://good.com/\n", nullptr},
        {"https://g\xc3\xb6od.com/", nullptr},
    };
    for (const auto& c : cases) {
        std::string why;
        auto opened = rules.Check(c.link, &why);
        if (c.opened) {
            ASSERT_TRUE(opened) << c.link << ": " << why;
            EXPECT_EQ(*opened, c.opened);
        } else {
            EXPECT_FALSE(opened) << c.link;
            EXPECT_FALSE(why.empty()) << c.link;
        }
    }
    EXPECT_FALSE(rules.Check(std::string("https://good.com/") + std::string(3000, 'a')));
}

TEST(LinkRulesTest, ContentListsHostNamesAndAPrivacyPageOnThem) {
    auto parse = [](const char* text) {
        return LinkRules::Parse(JsonReader::Parse(text, "Links.json"));
    };
    EXPECT_EQ(parse(R"({"hosts": ["a.example"], "privacyPolicy": "https://a.example/p"})")
                  .privacyPolicy(),
              "https://a.example/p");
    const char* bad[] = {
        R"({"hosts": [], "privacyPolicy": "https://a.example/p"})",
        R"({"hosts": ["A.example"], "privacyPolicy": "https://a.example/p"})",
        R"({"hosts": ["a.example/x"], "privacyPolicy": "https://a.example/p"})",
        R"({"hosts": ["a.example"], "privacyPolicy": "http://a.example/p"})",
        R"({"hosts": ["a.example"], "privacyPolicy": "https://b.example/p"})",
        R"({"hosts": ["a.example"]})",
    };
    for (const char* b : bad) EXPECT_THROW(parse(b), AssetError) << b;
}

}  // namespace
}  // namespace mf::test
