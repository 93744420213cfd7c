#pragma once
// The screenshot key's picture: the frame just shown, as a PNG in the user's pictures folder, named
// by the local time ("atomroom-2026-12-25-213000.png", numbered when that name is taken).

#include <filesystem>
#include <optional>

namespace AtomRoom {

class Display;

// The file written; nullopt, logged as a warning saying why, when nothing could be written.
std::optional<std::filesystem::path> SaveScreenshotToPictures(Display& display);

// A free file name for a screenshot taken now in `folder`.
std::filesystem::path ScreenshotPath(const std::filesystem::path& folder);

} // namespace AtomRoom
