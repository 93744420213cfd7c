/*
 * Checks how a scene argument becomes a path relative to the content root. Each test gets a
 * temporary content folder holding real scenes and decoys, made the content root before any name
 * is resolved and deleted afterwards. A table of arguments and expected paths then runs against
 * it.
 */
#include "host/scenes/SceneNames.h"

#include "host/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace fs = std::filesystem;

namespace {

class SceneNamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The random suffix keeps test processes running at the same time out of each other's
        // folder.
        base = fs::temp_directory_path() / ("atomroom-scenenames-" + std::to_string(std::random_device{}()));
        fs::create_directories(base / "scenes");
        for (const char* name : {"Gallery.json", "Main.json", "Flock.txt"})
            std::ofstream(base / "scenes" / name) << "{}";
        fs::create_directories(base / "scenes" / "gallery2.json"); // a folder, never a scene
        Host::Resources::SetContentRoot(base);
    }
    void TearDown() override { fs::remove_all(base); }

    fs::path base;
};

TEST_F(SceneNamesTest, BareNamesFindTheSceneFileIgnoringCase) {
    struct Case {
        const char* argument;
        const char* resolved;
    };
    // A match takes its spelling from the disk, so "GALLERY" gives Gallery.json. Without one the
    // typed spelling stays: "flock" finds only Flock.txt, which is no scene.
    for (const Case& c : {
             Case{"gallery", "scenes/Gallery.json"},
             Case{"GALLERY", "scenes/Gallery.json"},
             Case{"Main", "scenes/Main.json"},
             // no such scene: the conventional name, which the loader then reports as missing
             Case{"flock", "scenes/flock.json"},
             Case{"gallery2", "scenes/gallery2.json"},
             // paths and names with an extension are taken as they stand
             Case{"scenes/Main.json", "scenes/Main.json"},
             Case{"gallery.json", "gallery.json"},
             Case{"other/gallery", "other/gallery"},
             Case{"", ""},
         })
        EXPECT_EQ(Host::SceneNames::Resolve(c.argument), c.resolved) << c.argument;
}

} // namespace
