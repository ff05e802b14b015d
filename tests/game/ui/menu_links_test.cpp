/*
 * Checks the menu's links from both ends: how free text is escaped and put together into the
 * support mail, and how the link fields are read from JSON.
 */
#include "game/ui/menu_links.hpp"

#include <gtest/gtest.h>

namespace {

// The accented letter is two bytes in UTF-8, and each must give exactly two hex digits, even where
// char is signed.
TEST(MenuLinksEscape, EscapesEverythingButUnreservedCharacters) {
    struct Case {
        const char* text;
        const char* escaped;
    };
    const Case cases[] = {
        {"Cranky Nanu", "Cranky%20Nanu"},
        {"a+b", "a%2Bb"},
        {"me@x.com", "me%40x.com"},
        {"line\nbreak", "line%0Abreak"},
        {"a&b=c?d#e", "a%26b%3Dc%3Fd%23e"},
        {"keep-_.~", "keep-_.~"},
        {"caf\xC3\xA9", "caf%C3%A9"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(MenuLinks::MyEscapeURL(c.text), c.escaped) << c.text;
}

// A raw question mark in the address would start the query early and turn the rest into a cc
// field.
TEST(MenuLinksMail, EveryPartOfTheSupportMailIsEscaped) {
    std::string link = MenuLinks::SupportMailLink("help+games@x.com?cc=evil@y.com", "Nanu Frenzy", "Pixel 7",
                                                  "Linux 6.1", "1.2.3");
    EXPECT_EQ(link,
              "mailto:help%2Bgames%40x.com%3Fcc%3Devil%40y.com?subject=What%20I%20think%20of%20Nanu%20Frenzy"
              "&body=%0A%0A%0A%0A%0A%0A%0AModel%3A%20Pixel%207%0AOperating%20System%3A%20Linux%206.1"
              "%0AApp%20Version%3A%201.2.3");
    EXPECT_EQ(link.find('+'), std::string::npos);
}

TEST(MenuLinksFile, ReadsTheFieldsAndReportsWrongOnes) {
    MenuLinks links;
    std::string error;
    ASSERT_TRUE(MenuLinks::Parse(R"({"termsUrl": "https://t", "supportEmail": "s@x"})", links, error)) << error;
    EXPECT_EQ(links.termsUrl, "https://t");
    EXPECT_EQ(links.supportEmail, "s@x");
    // A field that the JSON leaves out keeps its default.
    EXPECT_EQ(links.productName, "Cranky Nanu Frenzy");

    MenuLinks broken;
    EXPECT_FALSE(MenuLinks::Parse("[1, 2]", broken, error));
    // Cleared so that the name found below can only come from the second parse.
    error.clear();
    EXPECT_FALSE(MenuLinks::Parse(R"({"privacyUrl": 5})", broken, error));
    EXPECT_NE(error.find("privacyUrl"), std::string::npos);
}

}  // namespace
