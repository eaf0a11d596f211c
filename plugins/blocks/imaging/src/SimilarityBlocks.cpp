/*
 * Scores how alike two images are, one measure() per block: signal-to-noise ratio in decibels,
 * structural similarity, or mean absolute difference. Each returns a single number, and the last
 * returns none when size or type differ.
 */
#include "Weft/Blocks/Imaging/SimilarityBlocks.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace Weft
{
namespace Blocks
{

namespace
{

// The square of 255, the peak of 8-bit data. The ratio uses it whatever the image's depth.
const double peakSquared = 65025.0;
const double identicalSse = 1e-10;
// Small constants that keep the similarity quotient defined where means and variances vanish: two
// black areas give C1 * C2 / (C1 * C2) = 1.
const double ssimC1 = 6.5025;
const double ssimC2 = 58.5225;
const cv::Size ssimWindow(11, 11);
const double ssimSigma = 1.5;

cv::Mat gaussian(const cv::Mat& image)
{
    cv::Mat blurred;
    cv::GaussianBlur(image, blurred, ssimWindow, ssimSigma, 0, cv::BORDER_DEFAULT);
    return blurred;
}

} // namespace

FilterImagingSimilarityPSNR::FilterImagingSimilarityPSNR(const std::string& name)
    : SimilarityBlock(name)
{
}

std::optional<double> FilterImagingSimilarityPSNR::measure(const cv::Mat& first,
                                                           const cv::Mat& second)
{
    cv::Mat difference;
    cv::absdiff(first, second, difference);
    // Squaring in 8 bits would saturate, as 20 * 20 is already above 255, so the difference
    // becomes float first.
    difference.convertTo(difference, CV_32F);
    difference = difference.mul(difference);
    const cv::Scalar sums = cv::sum(difference);
    // Every channel counts, as the mean divides by all of them.
    const int channels = first.channels();
    double sse = 0.0;
    for (int channel = 0; channel < std::min(channels, 4); ++channel)
        sse += sums[channel];
    // A zero error would make the ratio infinite, so matching images report 0 instead.
    if (sse <= identicalSse)
        return 0.0;
    const double mse = sse / (static_cast<double>(channels) * first.total());
    // If every element differs by 5, the mean squared error is 25, 65025 / 25 is 2601 and the
    // result about 34.15 dB.
    return 10.0 * std::log10(peakSquared / mse);
}

FilterImagingSimilarityMSSIM::FilterImagingSimilarityMSSIM(const std::string& name)
    : SimilarityBlock(name)
{
}

std::optional<double> FilterImagingSimilarityMSSIM::measure(const cv::Mat& first,
                                                            const cv::Mat& second)
{
    cv::Mat a, b;
    first.convertTo(a, CV_32F);
    second.convertTo(b, CV_32F);
    const cv::Mat bb = b.mul(b);
    const cv::Mat aa = a.mul(a);
    const cv::Mat ab = a.mul(b);

    // Gaussian-weighted local means. Blurring the products and subtracting the products of these
    // means gives the local variances and the covariance below.
    const cv::Mat muA = gaussian(a);
    const cv::Mat muB = gaussian(b);
    const cv::Mat muA2 = muA.mul(muA);
    const cv::Mat muB2 = muB.mul(muB);
    const cv::Mat muAB = muA.mul(muB);

    cv::Mat sigmaA2 = gaussian(aa);
    cv::subtract(sigmaA2, muA2, sigmaA2);
    cv::Mat sigmaB2 = gaussian(bb);
    cv::subtract(sigmaB2, muB2, sigmaB2);
    cv::Mat sigmaAB = gaussian(ab);
    cv::subtract(sigmaAB, muAB, sigmaAB);

    cv::Mat t1 = 2 * muAB + ssimC1;
    cv::Mat t2 = 2 * sigmaAB + ssimC2;
    const cv::Mat numerator = t1.mul(t2);
    // t1 and t2 are reused for the denominator, which works because the numerator has already been
    // evaluated into its own matrix.
    t1 = muA2 + muB2 + ssimC1;
    t2 = sigmaA2 + sigmaB2 + ssimC2;
    const cv::Mat denominator = t1.mul(t2);

    cv::Mat map;
    cv::divide(numerator, denominator, map);
    return cv::mean(map)[0];
}

FilterImagingSimilarityNormL1::FilterImagingSimilarityNormL1(const std::string& name)
    : SimilarityBlock(name)
{
}

std::optional<double> FilterImagingSimilarityNormL1::measure(const cv::Mat& first,
                                                             const cv::Mat& second)
{
    if (first.rows != second.rows || first.cols != second.cols || first.type() != second.type())
        return std::nullopt;
    const double sum = cv::norm(first, second, cv::NORM_L1);
    // Averages over pixels and channels: two 2 x 2 images with three channels, 3 apart everywhere,
    // give 36 / 12 = 3.
    return sum / (static_cast<double>(first.channels()) * first.total());
}

} // namespace Blocks
} // namespace Weft
