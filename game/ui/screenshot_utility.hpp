#pragma once
// F12 writes a screenshot of the screen as a PNG into the user data folder and logs
// where it went (to show a fault or a stage as the player sees it).
#include <ctime>
#include <string>

#include "engine/scene/component.hpp"

class ScreenShotUtility : public engine::Behaviour<ScreenShotUtility> {
public:
    void Update() override;
    // Draws the screen now and writes it; the file's path, or "" when it could not be written.
    static std::string TakeScreenshot();
    // "screenshot_2026-12-25_07-36-14.png"; a second one within the same second gets "_2" and on.
    static std::string FileNameFor(const std::tm& localTime, int sameSecondCount);
};
