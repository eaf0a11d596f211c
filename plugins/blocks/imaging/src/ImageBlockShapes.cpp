/*
 * Supplies the processing frame for blocks with one or two image inputs, so that derived classes
 * write only the calculation. Each processData checks its inputs, calls the virtual compute or
 * measure, and flushes the output only if that reports a result.
 */
#include "Weft/Blocks/Imaging/ImageBlockShapes.h"

namespace Weft
{
namespace Blocks
{
namespace Imaging
{

ImageToImageBlock::ImageToImageBlock(const std::string& name, const char* in, const char* out)
    : Filter(name, true), _in(in, this), _out(out, this)
{
}

void ImageToImageBlock::processData()
{
    if (!_in.updateData())
        return;
    // compute receives the pin rather than a matrix, so a block can either write into its data or
    // set a finished matrix. Returning false suppresses the flush.
    if (compute(_in.data(true), _out))
        _out.flush();
}

TwoImageBlock::TwoImageBlock(const std::string& name, const OperandPins& pins)
    : Filter(name, true), _first(pins.first, this), _second(pins.second, this), _out(pins.out, this)
{
}

void TwoImageBlock::processData()
{
    if (!allHeld(_first, _second))
        return;
    const cv::Mat& first = _first.data(true);
    const cv::Mat& second = _second.data(true);
    if (compute(first, second, _out))
        _out.flush();
}

SimilarityBlock::SimilarityBlock(const std::string& name)
    : Filter(name, true), _first("inMat1", this), _second("inMat2", this),
      _similarity("similarity", this)
{
    // Sizes the result to 1 by 1 once; processData relies on this when it writes element (0, 0).
    _similarity.data().setZero(1, 1);
}

void SimilarityBlock::processData()
{
    if (!allHeld(_first, _second))
        return;
    const cv::Mat& first = _first.data(true);
    const cv::Mat& second = _second.data(true);
    const std::optional<double> result = measure(first, second);
    // Without a measurement the stored value stays as it was and nothing is flushed.
    if (!result)
        return;
    _similarity.data()(0, 0) = *result;
    _similarity.flush();
}

} // namespace Imaging
} // namespace Blocks
} // namespace Weft
