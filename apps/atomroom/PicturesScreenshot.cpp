/*
 * Saves the display's frame as a PNG in the user's pictures folder, under a time-stamped name. The
 * folder's name and the frame are checked before anything is made on disk, so those two failures
 * leave nothing behind.
 */
#include "PicturesScreenshot.h"

#include "Display.h"

#include "host/Log.h"
#include "host/paths/UserFolders.h"
#include "host/render/Bitmap.h"

#include <ctime>
#include <system_error>

namespace AtomRoom {

std::filesystem::path ScreenshotPath(const std::filesystem::path& folder) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // A stem such as "atomroom-2026-12-25-213000" takes 26 characters and the closing null.
    char stem[40];
    std::strftime(stem, sizeof stem, "atomroom-%Y-%m-%d-%H%M%S", &local);
    std::filesystem::path path = folder / (std::string(stem) + ".png");
    std::error_code ec;
    // With an error code given, exists doesn't throw and answers false on failure, which ends the
    // search.
    for (int n = 2; std::filesystem::exists(path, ec); ++n)
        path = folder / (std::string(stem) + "-" + std::to_string(n) + ".png");
    return path;
}

std::optional<std::filesystem::path> SaveScreenshotToPictures(Display& display) {
    std::filesystem::path folder = Host::UserFolders::Pictures();
    auto fail = [](const std::string& why) -> std::optional<std::filesystem::path> {
        Host::Log::Warning("atomroom: no screenshot: " + why);
        return std::nullopt;
    };
    if (folder.empty()) return fail("no pictures folder (no home folder)");
    auto bitmap = display.ReadFrame();
    if (!bitmap) return fail("nothing is drawn");
    std::error_code ec;
    // The return value is false for a folder that already exists, so only `ec` tells a failure.
    std::filesystem::create_directories(folder, ec);
    if (ec) return fail("cannot make " + folder.string() + ": " + ec.message());
    std::filesystem::path path = ScreenshotPath(folder);
    if (!bitmap->WritePng(path.string())) return fail("cannot write " + path.string());
    return path;
}

} // namespace AtomRoom
