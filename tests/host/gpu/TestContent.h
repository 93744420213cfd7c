#pragma once
// A content folder of its own for shader tests, removed afterwards.
#include "host/Resources.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <string_view>

struct TestContent {
    std::filesystem::path root;

    TestContent() {
        root = std::filesystem::temp_directory_path() /
               ("atomroom-gpu-" + std::to_string(std::random_device{}())) / "content";
        std::filesystem::create_directories(root);
        Host::Resources::SetContentRoot(root);
    }
    ~TestContent() { std::filesystem::remove_all(root.parent_path()); }
    TestContent(const TestContent&) = delete;
    TestContent& operator=(const TestContent&) = delete;

    void Write(std::string_view name, std::string_view text) const {
        std::filesystem::path p = root / name;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
};
