/*
 * Reads the settings links from links.json in the content folder once, on the first Get, and keeps
 * them for later calls. Parse fills the fields from JSON text, while SupportMailLink builds a
 * mailto link purely from its arguments, passing each through MyEscapeURL.
 */
#include "game/ui/menu_links.hpp"

#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/log.hpp"
#include "engine/platform/files.hpp"

namespace {
std::optional<MenuLinks>& Cached() {
    static std::optional<MenuLinks> links;
    return links;
}
}  // namespace

// Fields that are text are stored even when another is not, so out can be partly filled on false.
// The error must come in empty, since the result is read from it.
bool MenuLinks::Parse(const std::string& text, MenuLinks& out, std::string& error) {
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        error = "not a JSON object";
        return false;
    }
    // A missing key leaves the field as it was and is no error.
    auto read = [&](const char* key, std::string& field) {
        auto it = json.find(key);
        if (it == json.end()) return;
        if (it->is_string()) {
            field = it->get<std::string>();
        } else {
            error += std::string(error.empty() ? "" : "; ") + key + " is not text";
        }
    };
    read("productName", out.productName);
    read("termsUrl", out.termsUrl);
    read("privacyUrl", out.privacyUrl);
    read("supportEmail", out.supportEmail);
    read("storeUrl", out.storeUrl);
    return error.empty();
}

// A failed read or parse is cached too, so the warning is logged once and the file is not retried
// until ResetForTests.
const MenuLinks& MenuLinks::Get() {
    auto& cached = Cached();
    if (cached) return *cached;
    MenuLinks links;
    std::string path = engine::Files::ContentPath("links.json");
    auto text = engine::Files::ReadText(path);
    std::string error;
    if (!text) {
        engine::Log::Warning("MenuLinks:: cannot read " + path + "; the settings links stay empty");
    } else if (!Parse(*text, links, error)) {
        engine::Log::Warning("MenuLinks:: " + path + ": " + error);
    }
    cached = links;
    return *cached;
}

void MenuLinks::ResetForTests() { Cached().reset(); }

std::string MenuLinks::MyEscapeURL(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Unsigned, so that bytes from 0x80 up give a shift of 8 to 15, not a negative index into hex.
    for (unsigned char c : text) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '_' || c == '.' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            // Works per byte: a space (0x20) becomes %20, a UTF-8 é becomes %C3%A9.
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string MenuLinks::SupportMailLink(const std::string& address, const std::string& productName,
                                       const std::string& deviceModel, const std::string& operatingSystem,
                                       const std::string& appVersion) {
    std::string subject = MyEscapeURL("What I think of " + productName);
    // Seven line breaks, each escaped as %0A, leave room above the device details.
    std::string body = MyEscapeURL(std::string(7, '\n') + "Model: " + deviceModel + "\nOperating System: " +
                                   operatingSystem + "\nApp Version: " + appVersion);
    // The address is escaped too: a "?" or "&" in it must not start the query.
    return "mailto:" + MyEscapeURL(address) + "?subject=" + subject + "&body=" + body;
}
