// ComputeBuffer on both backends (the GL rows skip when no context can be made).
#include "host/gl/GLContext.h"
#include "host/gpu/ComputeBuffer.h"

#include "host/LogCapture.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

using Host::ComputeBackend;
using Host::ComputeBuffer;

// Runs the tests below once per backend. A skip in SetUp keeps the test body from running, so
// without a context the CPU rows still run.
class ComputeBufferBackends : public ::testing::TestWithParam<ComputeBackend::Kind> {
protected:
    void SetUp() override {
        if (GetParam() == ComputeBackend::Gl && !Host::GLContext::Available())
            GTEST_SKIP() << "no OpenGL context: " << Host::GLContext::LastError();
    }
};

// Reads the whole buffer as ints of four bytes: 4 elements of stride 8 give 8 ints. The -7 prefill
// makes a read that wrote nothing stand out from zeroed storage.
std::vector<int> Read(const ComputeBuffer& b) {
    std::vector<int> out(static_cast<std::size_t>(b.count() * b.stride() / 4), -7);
    b.GetData(std::span<int>(out));
    return out;
}

TEST_P(ComputeBufferBackends, StartsZeroedAndKeepsWhatIsWritten) {
    LogCapture log;
    ComputeBuffer b(4, 8, GetParam());
    ASSERT_TRUE(b.IsValid());
    EXPECT_EQ(b.backend(), GetParam());
    EXPECT_EQ(b.NativeBuffer() != 0, GetParam() == ComputeBackend::Gl);
    EXPECT_EQ(Read(b), std::vector<int>(8, 0));

    std::vector<int> all(8);
    std::iota(all.begin(), all.end(), 1);
    b.SetData(std::span<const int>(all));
    EXPECT_EQ(Read(b), all);

    const int head[] = {70, 71}; // one element: only the first is replaced
    b.SetData(std::span<const int>(head));
    EXPECT_EQ(Read(b), (std::vector<int>{70, 71, 3, 4, 5, 6, 7, 8}));
    // A span shorter than the buffer is filled from its start.
    std::vector<int> first(2);
    b.GetData(std::span<int>(first));
    EXPECT_EQ(first, (std::vector<int>{70, 71}));
    EXPECT_TRUE(log.lines.empty());
}

TEST_P(ComputeBufferBackends, RefusesSizesThatAreNotWholeElementsWithin) {
    ComputeBuffer b(2, 8, GetParam());
    const std::vector<int> before = {1, 2, 3, 4};
    b.SetData(std::span<const int>(before));
    const struct {
        const char* name;
        // The buffer holds 16 bytes. 6 ints are 24 bytes, whole elements but too many; 1 and 3
        // ints are 4 and 12 bytes, which split an 8-byte element.
        std::size_t ints;
    } cases[] = {{"more than the buffer", 6}, {"half an element", 1}, {"one and a half", 3}};
    for (const auto& c : cases) {
        LogCapture log;
        std::vector<int> data(c.ints, 99);
        b.SetData(std::span<const int>(data));
        b.GetData(std::span<int>(data));
        // One error comes from SetData and one from GetData. Neither copies a part, so data keeps
        // its 99s and the buffer its old values.
        EXPECT_EQ(log.Texts(Host::LogType::Error).size(), 2u) << c.name;
        EXPECT_EQ(data, std::vector<int>(c.ints, 99)) << c.name;
        EXPECT_EQ(Read(b), before) << c.name;
    }
}

TEST_P(ComputeBufferBackends, AReleasedBufferRefusesUse) {
    ComputeBuffer b(3, 4, GetParam());
    b.Release();
    EXPECT_FALSE(b.IsValid());
    EXPECT_EQ(b.NativeBuffer(), 0u);
    b.Release(); // twice is fine
    // Capturing starts after both releases, so the one error counted below is SetData's.
    LogCapture log;
    const int data[] = {1, 2, 3};
    b.SetData(std::span<const int>(data));
    ASSERT_EQ(log.Texts(Host::LogType::Error).size(), 1u);
    EXPECT_NE(log.lines[0].text.find("released"), std::string::npos);
}

TEST_P(ComputeBufferBackends, MovingHandsTheStorageOver) {
    ComputeBuffer a(2, 4, GetParam());
    const int data[] = {5, 6};
    a.SetData(std::span<const int>(data));
    ComputeBuffer b = std::move(a);
    EXPECT_EQ(Read(b), (std::vector<int>{5, 6}));
    ComputeBuffer c(1, 4, GetParam());
    // The target was made for one int; reading two back shows that assignment takes over the count
    // along with the storage.
    c = std::move(b);
    EXPECT_EQ(Read(c), (std::vector<int>{5, 6}));
}

INSTANTIATE_TEST_SUITE_P(ComputeBuffer, ComputeBufferBackends,
                         ::testing::Values(ComputeBackend::Cpu, ComputeBackend::Gl),
                         [](const auto& info) { return std::string(ComputeBackend::Name(info.param)); });

TEST(ComputeBuffer, ShapesThatCannotHoldStructuresAreRefused) {
    // In order: no elements, a negative count, no stride, and a stride that is not a multiple of
    // four bytes.
    const struct { int count, stride; } cases[] = {{0, 4}, {-1, 4}, {4, 0}, {4, 6}};
    for (const auto& c : cases) {
        LogCapture log;
        ComputeBuffer b(c.count, c.stride, ComputeBackend::Cpu);
        EXPECT_FALSE(b.IsValid());
        // Stops the test here if nothing was logged, since the next line indexes the first entry.
        ASSERT_EQ(log.Texts(Host::LogType::Error).size(), 1u);
        EXPECT_NE(log.lines[0].text.find("ComputeBuffer(" + std::to_string(c.count)), std::string::npos);
    }
}

} // namespace
