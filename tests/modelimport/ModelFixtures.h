#pragma once
// Small model files written for one test into a fresh folder, removed afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

class ModelFolder {
public:
    ModelFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_path = std::filesystem::temp_directory_path() /
                 ("atomroom-models-" + std::string(info->test_suite_name()) + "-" + info->name());
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~ModelFolder() { std::filesystem::remove_all(m_path); }
    std::string Write(const std::string& name, const std::string& text) const {
        auto p = m_path / name;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }
    std::string path() const { return m_path.string(); }

private:
    std::filesystem::path m_path;
};

// Two objects "A" and "B", one triangle each, with materials "red" (textured by "tex.tga") and "blue";
// no texture coordinates, no colours.
inline const char* TWO_MESH_OBJ = R"(mtllib two.mtl
o A
v 0 0 0
v 1 0 0
v 0 1 0
usemtl red
f 1 2 3
o B
v 0 0 1
v 1 0 1
v 0 1 1
usemtl blue
f 4 5 6
)";
inline const char* TWO_MESH_MTL = R"(newmtl red
Kd 1 0 0
Ks 0.5 0.5 0.5
map_Kd tex.tga
newmtl blue
Kd 0 0 1
)";

// Five bones; the first vertex of the triangle is moved by all five (in node order b1..b5).
inline const char* FIVE_BONE_SMD = R"(version 1
nodes
0 "root" -1
1 "b1" 0
2 "b2" 0
3 "b3" 0
4 "b4" 0
5 "b5" 0
end
skeleton
time 0
0 0 0 0 0 0 0
1 1 0 0 0 0 0
2 0 1 0 0 0 0
3 0 0 1 0 0 0
4 1 1 0 0 0 0
5 0 1 1 0 0 0
end
triangles
skin.bmp
0 0 0 0 0 0 1 0 0 5 1 0.1 2 0.2 3 0.3 4 0.15 5 0.25
0 2 0 0 0 0 1 1 0 1 1 1.0
0 0 2 0 0 0 1 0 1 1 2 1.0
end
)";
