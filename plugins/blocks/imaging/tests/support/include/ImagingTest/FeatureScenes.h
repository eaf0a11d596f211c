// Scenes for the feature and matching tests: a textured grey image whose
// corners detectors find, and a plug-in object of the test program that
// makes the blocks which build OpenCV components, so that a test can count
// their builds.
#pragma once

#include "Weft/Core/Plugin.h"

#include <opencv2/core.hpp>

#include <memory>

namespace ImagingTest
{

// 640 x 480 CV_8UC1: rectangles, discs and lines of many grey levels on a
// mid-grey ground, the same for a seed.
cv::Mat texturedImage(unsigned int seed = 7);

// The detector, extractor, matcher and image matcher blocks, compiled into
// the test program.
std::unique_ptr<Weft::Core::Plugin> featurePlugin();

} // namespace ImagingTest
