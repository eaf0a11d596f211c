/*
 * Supplies the feature tests with a drawn picture and a plug-in built inside the test program.
 * texturedImage() takes its numbers from one seeded generator, so adding or reordering a draw
 * changes the rest of the picture. featurePlugin() hands the caller an owned FeaturePlugin, whose
 * constructor registers the block types.
 */
#include "ImagingTest/FeatureScenes.h"

#include "Weft/Blocks/BlockPlugin.h"
#include "Weft/Blocks/Imaging/FeatureBlocks.h"
#include "Weft/Blocks/Imaging/ImageMatcherBlock.h"
#include "Weft/Blocks/Imaging/MatchingBlocks.h"

#include <opencv2/imgproc.hpp>

namespace ImagingTest
{

cv::Mat texturedImage(unsigned int seed)
{
    cv::RNG rng(seed);
    cv::Mat image(480, 640, CV_8UC1, cv::Scalar(128));
    for (int i = 0; i < 120; ++i)
    {
        // Upper bounds are exclusive, so the corner is inside the image, though the shape may run
        // past the edge and be clipped.
        const cv::Point corner(rng.uniform(0, 640), rng.uniform(0, 480));
        const cv::Scalar grey(rng.uniform(0, 256));
        // The shapes take turns, 40 of each, and later ones cover earlier ones.
        switch (i % 3)
        {
        case 0:
            cv::rectangle(image, corner, corner + cv::Point(rng.uniform(8, 60), rng.uniform(8, 60)),
                          grey, cv::FILLED);
            break;
        case 1:
            cv::circle(image, corner, rng.uniform(4, 30), grey, cv::FILLED);
            break;
        default:
            cv::line(image, corner, cv::Point(rng.uniform(0, 640), rng.uniform(0, 480)), grey, 3);
        }
    }
    return image;
}

namespace
{

class FeaturePlugin : public Weft::Blocks::BlockPlugin
{
public:
    FeaturePlugin() : BlockPlugin({"ImagingFeatures", "0.2.0", "24/08/2016"})
    {
        addBlocks<Weft::Blocks::FilterImagingFeatureDetector,
                  Weft::Blocks::FilterImagingDescriptorExtractor,
                  Weft::Blocks::FilterImagingDescriptorMatcher,
                  Weft::Blocks::FilterImagingImageMatcher>();
    }
};

} // namespace

std::unique_ptr<Weft::Core::Plugin> featurePlugin()
{
    return std::make_unique<FeaturePlugin>();
}

} // namespace ImagingTest
