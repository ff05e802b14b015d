#pragma once
// The pages and the mail address the settings screen opens, read from
// content/links.json, and the escaping of the support mail link.
#include <string>

struct MenuLinks {
    std::string productName = "Cranky Nanu Frenzy";
    std::string termsUrl;
    std::string privacyUrl;
    std::string supportEmail;
    std::string storeUrl;

    // Reads the file once per process; a missing or broken file is logged and
    // leaves the links empty (their buttons then do nothing).
    static const MenuLinks& Get();
    // Parses the text; false (with the reason) when it is not a links record.
    static bool Parse(const std::string& text, MenuLinks& out, std::string& error);
    static void ResetForTests();

    // Percent-escapes every byte but A-Z a-z 0-9 - _ . ~ ; a blank becomes "%20", never "+".
    static std::string MyEscapeURL(const std::string& text);
    // "mailto:" + address + "?subject=" + S + "&body=" + B, every part escaped.
    static std::string SupportMailLink(const std::string& address, const std::string& productName,
                                       const std::string& deviceModel, const std::string& operatingSystem,
                                       const std::string& appVersion);
};
