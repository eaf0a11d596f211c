// How alike two images are: PSNR in decibels, mean structural similarity and
// the mean absolute difference.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/Imaging/ImageBlockShapes.h"

namespace Weft
{
namespace Blocks
{

// 0 for identical images.
class FilterImagingSimilarityPSNR : public Imaging::SimilarityBlock
{
public:
    WEFT_BLOCK_TYPE(FilterImagingSimilarityPSNR)
    explicit FilterImagingSimilarityPSNR(const std::string& name);

private:
    std::optional<double> measure(const cv::Mat& first, const cv::Mat& second) override;
};

// Over channel 0, with 11 x 11 Gaussian windows.
class FilterImagingSimilarityMSSIM : public Imaging::SimilarityBlock
{
public:
    WEFT_BLOCK_TYPE(FilterImagingSimilarityMSSIM)
    explicit FilterImagingSimilarityMSSIM(const std::string& name);

private:
    std::optional<double> measure(const cv::Mat& first, const cv::Mat& second) override;
};

// Pairs of different sizes or types are dropped.
class FilterImagingSimilarityNormL1 : public Imaging::SimilarityBlock
{
public:
    WEFT_BLOCK_TYPE(FilterImagingSimilarityNormL1)
    explicit FilterImagingSimilarityNormL1(const std::string& name);

private:
    std::optional<double> measure(const cv::Mat& first, const cv::Mat& second) override;
};

} // namespace Blocks
} // namespace Weft
