/*
 * Compares images pixel by pixel, thresholds them, counts grey levels and equalises them through
 * OpenCV. Three of the blocks supply just a compute step, which fills the output pin and tells by
 * its result whether the image was accepted. The threshold block drives its own pins, because its
 * second input is optional. Choices held in properties reach OpenCV as plain numbers, so they have
 * to agree with OpenCV's codes.
 */
#include "Weft/Blocks/Imaging/ComparisonBlocks.h"

#include <opencv2/imgproc.hpp>

namespace Weft
{
namespace Blocks
{

using Imaging::writable;

FilterImagingCompare::FilterImagingCompare(const std::string& name)
    : TwoImageBlock(name, Imaging::inMatPins), _relation("relation", &properties())
{
    Imaging::addEntries(_relation, {{Equal, "Equal"},
                                    {GreaterStrict, "Greater strict"},
                                    {GreaterEqual, "Greater equal"},
                                    {LowerStrict, "Lower strict"},
                                    {LowerEqual, "Lower equal"},
                                    {NotEqual, "Not equal"}});
    _relation.setKey(Equal);
}

bool FilterImagingCompare::compute(const cv::Mat& first, const cv::Mat& second, ImageOutputPin& out)
{
    // The result is 8-bit, 255 where the relation holds and 0 elsewhere: under "Greater strict", 7
    // against 5 gives 255 and 5 against 5 gives 0.
    cv::compare(first, second, writable(out), Imaging::selectedKey(_relation));
    return true;
}

FilterImagingThreshold::FilterImagingThreshold(const std::string& name)
    : Filter(name, true), _in("in", this), _level("threshold", this), _out("out", this),
      _threshold("threshold", &properties()), _maxValue("maxValue", &properties()),
      _type("type", &properties())
{
    // A label's position is passed to cv::threshold as the type, so this order must stay that of
    // OpenCV's constants 0 to 4.
    for (const char* label : {"BINARY", "BINARY_INV", "TRUNC", "TO_ZERO", "TOZERO_INV"})
        _type.addChoice(label);
    _threshold.set(127.5);
    _maxValue.set(255.0);
    _type.set(Binary);
}

void FilterImagingThreshold::processData()
{
    if (!_in.updateData())
        return;
    double level = _threshold.get();
    // The level pin never holds the image back.
    if (_level.updateData())
    {
        const CvxMatrixXd& given = _level.data(true);
        // A 1 x 1 level replaces the property for this run only; other sizes are ignored.
        if (given.size() == 1)
            level = given(0, 0);
    }
    const cv::Mat& image = _in.data(true);
    const int type = Imaging::selectedIndex(_type);
    cv::threshold(image, writable(_out), level, _maxValue.get(), type);
    _out.flush();
}

FilterImagingGrayHistogram::FilterImagingGrayHistogram(const std::string& name)
    : ImageToImageBlock(name, "grayImage", "numbers")
{
}

bool FilterImagingGrayHistogram::compute(const cv::Mat& image, ImageOutputPin& out)
{
    if (image.type() != CV_8UC1)
        return false;
    const int channels[] = {0};
    const int sizes[] = {256};
    // The upper bound is exclusive, so 256 is needed to give the value 255 a bin of its own.
    const float range[] = {0.0f, 256.0f};
    const float* ranges[] = {range};
    cv::calcHist(&image, 1, channels, cv::noArray(), writable(out), 1, sizes, ranges, true, false);
    return true;
}

FilterImagingEqualizeHist::FilterImagingEqualizeHist(const std::string& name)
    : ImageToImageBlock(name)
{
}

bool FilterImagingEqualizeHist::compute(const cv::Mat& image, ImageOutputPin& out)
{
    if (image.type() != CV_8UC1)
        return false;
    cv::equalizeHist(image, writable(out));
    return true;
}

} // namespace Blocks
} // namespace Weft
