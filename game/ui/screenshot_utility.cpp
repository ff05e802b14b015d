/*
 * Saves a picture of the screen as a PNG named after the local time when F12 is pressed.
 * TakeScreenshot first settles on a free file name, then has the app draw a frame, then lets its
 * backend write the file.
 */
#include "game/ui/screenshot_utility.hpp"

#include <cstdio>

#include "engine/app/app.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/files.hpp"

void ScreenShotUtility::Update() {
    if (engine::Input::GetKeyDown(engine::Key::F12)) TakeScreenshot();
}

std::string ScreenShotUtility::FileNameFor(const std::tm& t, int sameSecondCount) {
    char name[64];
    // std::tm counts years from 1900 and months from 0, so 126 and 11 print as 2026-12.
    std::snprintf(name, sizeof name, "screenshot_%04d-%02d-%02d_%02d-%02d-%02d", t.tm_year + 1900, t.tm_mon + 1,
                  t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    std::string file = name;
    if (sameSecondCount > 1) file += "_" + std::to_string(sameSecondCount);
    return file + ".png";
}

std::string ScreenShotUtility::TakeScreenshot() {
    engine::App* app = engine::App::Current();
    if (!app) return {};
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::string path;
    // Count 1 tries the plain name, then _2, _3 and on, so an earlier picture is not overwritten.
    for (int count = 1;; ++count) {
        path = engine::Files::UserDataPath(FileNameFor(local, count));
        if (!engine::Files::Exists(path)) break;
    }
    app->RenderNow();
    if (!app->backend().SaveScreenshot(path)) {
        engine::Log::Error("ScreenShotUtility:: Could not write the screenshot " + path);
        return {};
    }
    engine::Log::Info("ScreenShotUtility:: Screenshot saved to " + path);
    return path;
}
