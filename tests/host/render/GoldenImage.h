#pragma once
// Comparing rendered frames with golden PNGs next to the tests (RendererGLTestFiles/, or the
// ...GLTestFiles/ folder a test names, relative to tests/).
//
// The difference of a pixel is its largest channel difference (0..255). A frame matches when the
// largest difference is at most `maxDelta` and the mean over all pixels at most `meanDelta`. On a
// mismatch the frame and an amplified difference picture are written to golden-diff/ in the build
// folder. ATOMROOM_UPDATE_GOLDEN=1 rewrites the goldens from the frames instead.

#include "host/render/Bitmap.h"

#include <gtest/gtest.h>

#include <string>

struct ImageDelta {
    int max = 0;
    double mean = 0;
};

// Pixels of different size compare as maximally different.
ImageDelta CompareImages(const Host::Bitmap& a, const Host::Bitmap& b, Host::Bitmap* diff = nullptr);

::testing::AssertionResult MatchesGolden(const Host::Bitmap& frame, const std::string& name,
                                         int maxDelta = 64, double meanDelta = 0.75);
// As MatchesGolden, with the golden in `folder` ("host/ui/CanvasDrawGLTestFiles").
::testing::AssertionResult MatchesGoldenIn(const std::string& folder, const Host::Bitmap& frame,
                                           const std::string& name, int maxDelta = 64,
                                           double meanDelta = 0.75);
