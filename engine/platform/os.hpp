#pragma once
// Operating-system services. Programs are started with an argument vector,
// never through a shell, so a URL or a path cannot change the command.
#include <string>

namespace engine {

class OS {
public:
    static bool OpenURL(const std::string& url);
    static bool RevealInFileBrowser(const std::string& path);
    static void SendToBackground();
    // Whether the system has a background to send the app to (a phone: yes; a
    // desktop window: no, there the app ends instead).
    static bool CanSendToBackground();
    static std::string DeviceModel();
    static std::string OperatingSystem();
    // The version the program was built as, handed over by the program at its start
    // ("0" until then).
    static std::string AppVersion();
    static void SetAppVersion(std::string version);
    // Tests and headless runs record what would have been opened instead.
    static void SetDryRun(bool dryRun);
    static const std::string& LastOpened();
};

}  // namespace engine
