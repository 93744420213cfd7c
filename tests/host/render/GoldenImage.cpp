/*
 * Measures how far a rendered frame is from a stored PNG and turns that into a googletest result.
 * MatchesGoldenIn does the work, and MatchesGolden only supplies the renderer's folder. In update
 * mode the frame replaces the golden and nothing is compared; otherwise the golden is loaded,
 * CompareImages fills in the numbers and the diff picture, and pictures are saved only on failure.
 */
#include "GoldenImage.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

ImageDelta CompareImages(const Host::Bitmap& a, const Host::Bitmap& b, Host::Bitmap* diff) {
    // Two empty images also count as maximally different, so a blank frame cannot pass. This
    // return comes before `diff` is touched.
    if (a.width != b.width || a.height != b.height || a.empty()) return {255, 255.0};
    ImageDelta d;
    if (diff) *diff = Host::Bitmap(a.width, a.height, {0, 0, 0, 1});
    long long sum = 0;
    for (size_t i = 0; i < a.pixels.size(); i += 4) {
        int delta = 0;
        for (size_t c = 0; c < 4; ++c)
            delta = std::max(delta, std::abs(int(a.pixels[i + c]) - int(b.pixels[i + c])));
        // A pixel adds only its largest channel difference: off by 10 in red and 4 in green, it
        // adds 10. If the image's one other pixel is equal, the mean is 5.
        sum += delta;
        d.max = std::max(d.max, delta);
        if (diff) {
            // Small differences are made visible: 10 becomes red 40, and 64 or more saturates at
            // 255. Equal pixels keep a quarter of their green, so the scene stays recognisable.
            uint8_t v = uint8_t(std::min(255, delta * 4));
            diff->pixels[i] = v;
            diff->pixels[i + 1] = delta ? 0 : uint8_t(a.pixels[i + 1] / 4);
            diff->pixels[i + 2] = 0;
        }
    }
    d.mean = double(sum) / double(a.pixels.size() / 4);
    return d;
}

::testing::AssertionResult MatchesGolden(const Host::Bitmap& frame, const std::string& name, int maxDelta,
                                         double meanDelta) {
    return MatchesGoldenIn("host/render/RendererGLTestFiles", frame, name, maxDelta, meanDelta);
}

::testing::AssertionResult MatchesGoldenIn(const std::string& folder, const Host::Bitmap& frame,
                                           const std::string& name, int maxDelta, double meanDelta) {
    fs::path golden = fs::path(ATOMROOM_TEST_DIR) / folder / (name + ".png");
    const char* update = std::getenv("ATOMROOM_UPDATE_GOLDEN");
    // Only the exact text "1" turns rewriting on; with an empty value or "0" the comparison runs
    // as usual.
    if (update && std::string(update) == "1") {
        std::error_code made;
        fs::create_directories(golden.parent_path(), made);
        if (!frame.WritePng(golden.string()))
            return ::testing::AssertionFailure() << "cannot write " << golden;
        return ::testing::AssertionSuccess() << "golden " << golden << " rewritten";
    }
    fs::path out = fs::path(ATOMROOM_BUILD_DIR) / "golden-diff";
    std::error_code ec;
    // The error code overload does not throw, so a folder that cannot be made does not end the
    // test here.
    fs::create_directories(out, ec);
    auto expected = Host::Bitmap::Load(golden.string());
    if (!expected) {
        frame.WritePng((out / (name + "-actual.png")).string());
        return ::testing::AssertionFailure()
               << "no golden " << golden << " (ATOMROOM_UPDATE_GOLDEN=1 writes it); frame in " << out;
    }
    Host::Bitmap diff;
    ImageDelta d = CompareImages(frame, *expected, &diff);
    if (d.max <= maxDelta && d.mean <= meanDelta) return ::testing::AssertionSuccess();
    frame.WritePng((out / (name + "-actual.png")).string());
    // The diff is still empty when the sizes differed, and then there is no picture to write.
    if (!diff.empty()) diff.WritePng((out / (name + "-diff.png")).string());
    return ::testing::AssertionFailure()
           << name << ": max difference " << d.max << " (allowed " << maxDelta << "), mean " << d.mean
           << " (allowed " << meanDelta << "); frame and diff in " << out;
}
