#include "host/gl/GLContext.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

#define SKIP_WITHOUT_GL()                                                                                    \
    if (!Host::GLContext::Available()) GTEST_SKIP() << "no OpenGL context: " << Host::GLContext::LastError()

TEST(GLContext, MainIsAComputeCapableCoreContextMadeOnce) {
    SKIP_WITHOUT_GL();
    Host::GLContext* first = Host::GLContext::Main();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Host::GLContext::Main(), first);
    EXPECT_TRUE(first->Major() > 4 || (first->Major() == 4 && first->Minor() >= 3)) << first->Version();

    GLint profile = 0;
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    EXPECT_TRUE(profile & GL_CONTEXT_CORE_PROFILE_BIT);
    GLint groups = 0;
    glGetIntegeri_v(GL_MAX_COMPUTE_WORK_GROUP_COUNT, 0, &groups);
    EXPECT_GE(groups, 944);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(GLContext, SecondHeadlessContextLeavesTheMainOneWorking) {
    SKIP_WITHOUT_GL();
    {
        Host::GLContextResult other = Host::GLContext::CreateHeadless();
        ASSERT_TRUE(other) << other.error;
    } // destroying it must not tear down the display the main context shares
    Host::GLContext* main = Host::GLContext::Main();
    ASSERT_NE(main, nullptr);
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_SHADER_STORAGE_BUFFER, buffer);
    glBufferData(GL_SHADER_STORAGE_BUFFER, 64, nullptr, GL_DYNAMIC_DRAW);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    glDeleteBuffers(1, &buffer);
}

// A window's context replaces the headless one for everyone asking Main().
TEST(GLContext, RegisteredContextIsTheMainOne) {
    SKIP_WITHOUT_GL();
    Host::GLContextResult made = Host::GLContext::CreateHeadless();
    ASSERT_TRUE(made) << made.error;
    Host::GLContext* registered = made.context.get();
    Host::GLContext::Register(made.context);
    EXPECT_EQ(Host::GLContext::Main(), registered);
    Host::GLContext::Register(nullptr); // back to a headless one on demand
    EXPECT_NE(Host::GLContext::Main(), nullptr);
}

// Without any GL driver the creation reports why instead of crashing (run in a fresh process so
// the driver search sees the environment).
TEST(GLContext, WithoutADriverCreationReportsAnError) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("__EGL_VENDOR_LIBRARY_FILENAMES", "/nonexistent/egl_vendor.json", 1);
            setenv("__EGL_VENDOR_LIBRARY_DIRS", "/nonexistent", 1);
            Host::GLContextResult result = Host::GLContext::CreateHeadless();
            std::exit(!result && !result.error.empty() && Host::GLContext::Main() == nullptr &&
                              !Host::GLContext::LastError().empty()
                          ? 0
                          : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
