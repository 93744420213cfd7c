#pragma once
// Writes a test's input file: the bytes as they are, the folders on the way made.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string_view>

inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) ADD_FAILURE() << "could not write " << path;
}
