// Program binaries kept on disk: stored on the first build, taken on the next, and a damaged or
// foreign file never used in place of the sources.
#include "RenderFixture.h"
#include "host/LogCapture.h"

#include "host/render/GLProgramCache.h"
#include "host/render/GLResources.h"
#include "host/render/Shader.h"

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace Host;
namespace fs = std::filesystem;

namespace {

const char* kVertex = R"(#version 430
layout(location = 0) in vec3 position;
uniform mat4 ar_MatrixVP;
void main() { gl_Position = ar_MatrixVP * vec4(position, 1.0); }
)";

const char* kFragment = R"(#version 430
uniform vec4 _Color = vec4(0.25, 0.5, 0.75, 1.0);
uniform sampler2D _MainTex;
out vec4 color;
void main() { color = _Color * texture(_MainTex, vec2(0.5)); }
)";

// Gives each test an empty folder, a cache on it and one shader. Build goes through
// GL::BuildProgram, which may fall back to the sources, while Load asks the cache alone, so a test
// can tell a stored binary from a fresh compile. Both record their program ids for TearDown to
// delete.
class GLProgramCacheTest : public RenderGLFixture {
protected:
    void SetUp() override {
        RenderGLFixture::SetUp();
        // A folder of its own for each test: ctest runs them side by side.
        folder =
            fs::current_path() / "test-home" /
            (std::string("program-cache-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Binaries left by an earlier run would count as hits and upset the file counts, so the
        // folder is emptied before the cache is made on it.
        fs::remove_all(folder);
        cache = std::make_unique<GL::ProgramBinaryCache>(folder);
        // A skip here returns from SetUp at once: the shader stays null, the test body does not
        // run, and TearDown still does.
        if (!cache->Usable()) GTEST_SKIP() << "the driver offers no program binaries";
        shader = Shader::FromSource("CacheProbe", kVertex, kFragment);
    }
    void TearDown() override {
        // Deleting a program needs a current GL context, so this comes before the base fixture is
        // torn down.
        for (GLuint id : programs)
            glDeleteProgram(id);
        fs::remove_all(folder);
        RenderGLFixture::TearDown();
    }

    GL::Program Build() {
        GL::Program p = GL::BuildProgram(*shader, cache.get());
        // Id 0 means no program was made, so there is nothing to delete later.
        if (p.id) programs.push_back(p.id);
        return p;
    }
    std::vector<fs::path> Files() const {
        std::vector<fs::path> out;
        // The directory iterator throws on a folder that does not exist. A missing folder is
        // reported as holding no files instead.
        if (fs::exists(folder))
            for (const auto& entry : fs::directory_iterator(folder))
                out.push_back(entry.path());
        return out;
    }
    GLuint Load() {
        // The lookup uses the shader's own name and sources, the same shader that Build passes on,
        // so it finds what Build stored. A result of 0 is a miss.
        GLuint id = cache->Load(shader->name(), shader->vertexSource(), shader->fragmentSource());
        if (id) programs.push_back(id);
        return id;
    }

    fs::path folder;
    std::unique_ptr<GL::ProgramBinaryCache> cache;
    std::shared_ptr<Shader> shader;
    std::vector<GLuint> programs;
};

TEST_F(GLProgramCacheTest, StoredBinaryIsTakenWithTheSameUniformsAndDefaults) {
    GL::Program built = Build();
    ASSERT_TRUE(built.ok);
    ASSERT_EQ(Files().size(), 1u);

    LogCapture log;
    GL::Program loaded = Build();
    ASSERT_TRUE(loaded.ok);
    // A rejected file would be logged, as the damage test shows. Silence here and a direct Load
    // that succeeds mean the stored file was accepted.
    EXPECT_TRUE(log.messages.empty());
    EXPECT_NE(Load(), 0u);
    EXPECT_GE(loaded.builtins.matrixVP, 0);
    ASSERT_EQ(loaded.properties.size(), built.properties.size());
    // Entries are compared by index, so a program from the cache must list its properties in the
    // same order as a compiled one. The defaults to keep include _Color's 0.25, 0.5, 0.75, 1 from
    // the fragment source.
    for (size_t i = 0; i < built.properties.size(); ++i) {
        EXPECT_EQ(loaded.properties[i].name, built.properties[i].name);
        EXPECT_EQ(loaded.properties[i].textureUnit, built.properties[i].textureUnit);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(loaded.properties[i].defaults[k], built.properties[i].defaults[k]);
    }
}

TEST_F(GLProgramCacheTest, OtherSourcesDoNotMatch) {
    ASSERT_TRUE(Build().ok);
    // The added comment changes nothing in what the program does, but the lookup goes by source
    // text, so even this edit has to miss.
    std::string edited = std::string(kFragment) + "// edited\n";
    EXPECT_EQ(cache->Load("CacheProbe", shader->vertexSource(), edited), 0u);
    // The driver string is part of the identity. With equal sources, two drivers still get two
    // file names and cannot pick up each other's binaries.
    EXPECT_NE(cache->FileFor(GL::ProgramBinaryCache::Identity("driver", kVertex, kFragment)),
              cache->FileFor(GL::ProgramBinaryCache::Identity("other driver", kVertex, kFragment)));
}

// A damaged file, whatever the damage, is dropped with a line saying so and rebuilt from source.
TEST_F(GLProgramCacheTest, DamagedBinaryIsRebuiltFromSource) {
    enum Damage { Garbage, Truncated, FlippedBinaryBytes };
    for (Damage damage : {Garbage, Truncated, FlippedBinaryBytes}) {
        SCOPED_TRACE(int(damage));
        // Each round starts from an empty folder, so the build has to store a new sound file and
        // Files()[0] can only be that one.
        fs::remove_all(folder);
        ASSERT_TRUE(Build().ok);
        ASSERT_EQ(Files().size(), 1u);
        const fs::path file = Files()[0];
        std::string data;
        {
            std::ifstream in(file, std::ios::binary);
            data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        if (damage == Garbage) data = "not a program";
        if (damage == Truncated) data.resize(data.size() - 7);
        // Inverting the last 64 bytes keeps the file's length, so unlike the truncated case this
        // damage cannot be found by size alone.
        if (damage == FlippedBinaryBytes)
            for (size_t i = data.size() - 64; i < data.size(); ++i)
                data[i] = char(~data[i]);
        // The stream is a temporary that closes at the end of the statement, so the damaged bytes
        // are in the file before the next Build reads it.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << data;

        // Capturing starts after the first build, so the single message counted below belongs to
        // the rebuild. It is a plain log line and not an error, because the build recovers.
        LogCapture log;
        GL::Program rebuilt = Build();
        EXPECT_TRUE(rebuilt.ok);
        EXPECT_TRUE(log.Of(LogType::Error).empty());
        auto info = log.Of(LogType::Log);
        ASSERT_EQ(info.size(), 1u);
        EXPECT_NE(info[0].find("CacheProbe"), std::string::npos);
        EXPECT_NE(Load(), 0u); // stored again, sound this time
    }
}

} // namespace
