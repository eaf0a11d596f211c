/*
 * Applies arithmetic to images with OpenCV: absolute value, sums, differences, products, gain,
 * logarithm and mean. The blocks with a compute step receive their input as matrices, put a result
 * in the output pin and return true, or return false where the input does not fit. The scalar
 * product and the mean handle their own pins in processData and flush them after writing. OpenCV
 * saturates results to the image's depth, so 200 + 100 in 8 bits gives 255.
 */
#include "Weft/Blocks/Imaging/ArithmeticBlocks.h"

#include <opencv2/core.hpp>

namespace Weft
{
namespace Blocks
{

using Imaging::writable;

FilterImagingAbs::FilterImagingAbs(const std::string& name) : ImageToImageBlock(name) {}

bool FilterImagingAbs::compute(const cv::Mat& image, ImageOutputPin& out)
{
    // cv::abs yields a lazy expression; building a cv::Mat from it runs the computation here.
    out.setData(cv::Mat(cv::abs(image)));
    return true;
}

FilterImagingAbsDiff::FilterImagingAbsDiff(const std::string& name)
    : TwoImageBlock(name, Imaging::inMatPins)
{
}

bool FilterImagingAbsDiff::compute(const cv::Mat& first, const cv::Mat& second, ImageOutputPin& out)
{
    // Takes the distance without clipping: 10 and 30 give 20 in 8 bits, in either order.
    cv::absdiff(first, second, writable(out));
    return true;
}

FilterImagingAdd::FilterImagingAdd(const std::string& name) : TwoImageBlock(name, Imaging::inABPins)
{
}

bool FilterImagingAdd::compute(const cv::Mat& first, const cv::Mat& second, ImageOutputPin& out)
{
    // OpenCV throws when it adds matrices of different size or type, so a mismatch is turned into
    // "no result" first.
    if (first.rows != second.rows || first.cols != second.cols || first.type() != second.type())
        return false;
    out.setData(cv::Mat(first + second));
    return true;
}

FilterImagingSubstract::FilterImagingSubstract(const std::string& name)
    : TwoImageBlock(name, Imaging::inABPins)
{
}

bool FilterImagingSubstract::compute(const cv::Mat& first, const cv::Mat& second,
                                     ImageOutputPin& out)
{
    // In an unsigned depth, negative differences become 0: 10 - 30 gives 0.
    out.setData(cv::Mat(first - second));
    return true;
}

FilterImagingMult::FilterImagingMult(const std::string& name)
    : TwoImageBlock(name, {"A", "B", "A*B"})
{
}

bool FilterImagingMult::compute(const cv::Mat& first, const cv::Mat& second, ImageOutputPin& out)
{
    // This is the matrix product, not a product per pixel: 2x3 times 3x4 gives 2x4. OpenCV
    // multiplies only floating-point matrices of the same type.
    if (first.cols != second.rows || !Imaging::isFloatingSingleChannel(first) ||
        second.type() != first.type())
        return false;
    out.setData(cv::Mat(first * second));
    return true;
}

FilterImagingMultScalar::FilterImagingMultScalar(const std::string& name)
    : Filter(name, true), _in("in", this), _scalar("scalar", this), _out("out", this)
{
}

void FilterImagingMultScalar::processData()
{
    if (!Imaging::allHeld(_in, _scalar))
        return;
    const CvxMatrixXd& scalar = _scalar.data(true);
    // The image stays held for the next scalar.
    if (scalar.size() != 1)
        return;
    _out.setData(cv::Mat(_in.data(true) * scalar(0, 0)));
    _out.flush();
}

FilterImagingGain::FilterImagingGain(const std::string& name)
    : ImageToImageBlock(name), _gain("gain", &properties())
{
    _gain.set(1.0);
}

bool FilterImagingGain::compute(const cv::Mat& image, ImageOutputPin& out)
{
    out.setData(cv::Mat(image * _gain.get()));
    return true;
}

FilterImagingAffine::FilterImagingAffine(const std::string& name)
    : ImageToImageBlock(name), _gain("gain", &properties()), _offset("offset", &properties())
{
    _gain.set(1.0);
    _offset.set(1.0);
}

bool FilterImagingAffine::compute(const cv::Mat& image, ImageOutputPin& out)
{
    // Scalar::all puts the offset on every channel; a cv::Scalar built from one number would shift
    // only the first.
    out.setData(cv::Mat(image * _gain.get() + cv::Scalar::all(_offset.get())));
    return true;
}

FilterImagingLog::FilterImagingLog(const std::string& name) : ImageToImageBlock(name) {}

bool FilterImagingLog::compute(const cv::Mat& image, ImageOutputPin& out)
{
    // cv::log takes floating-point input only, so integer images give no result.
    if (!Imaging::isFloatingSingleChannel(image))
        return false;
    cv::log(image, writable(out));
    return true;
}

FilterImagingMean::FilterImagingMean(const std::string& name)
    : Filter(name, true), _in("in", this), _mean("mean", this)
{
    // Sized once here; processData fills the four cells without resizing.
    _mean.data().setZero(1, 4);
}

void FilterImagingMean::processData()
{
    if (!_in.updateData())
        return;
    // cv::mean gives four values whatever the image has; a one-channel image of mean 12 gives 12,
    // 0, 0, 0.
    const cv::Scalar mean = cv::mean(_in.data(true));
    for (int channel = 0; channel < 4; ++channel)
        _mean.data()(0, channel) = mean[channel];
    _mean.flush();
}

} // namespace Blocks
} // namespace Weft
