/*
 * Converts between the double matrices of numeric pins and OpenCV images, and changes the depth of
 * images. Values are carried over with scale 1 and offset 0, so they change only by the rounding
 * and saturation of the target depth. The matrix blocks wrap the Eigen storage in an OpenCV header
 * and let convertTo do the element work.
 */
#include "Weft/Blocks/Imaging/ConversionBlocks.h"

namespace Weft
{
namespace Blocks
{

using Imaging::writable;

FilterImagingConvertToCVMat::FilterImagingConvertToCVMat(const std::string& name)
    : Filter(name, true), _in("in", this), _out("out", this),
      _outPutCvType("outPutCvType", &properties())
{
    Imaging::addDepthEntries(_outPutCvType);
}

void FilterImagingConvertToCVMat::processData()
{
    if (!_in.updateData())
        return;
    const CvxMatrixXd& matrix = _in.data(true);
    const int depth = Imaging::selectedKey(_outPutCvType);
    // Row-major storage read in place, without a copy.
    const cv::Mat wrapped(static_cast<int>(matrix.rows()), static_cast<int>(matrix.cols()),
                          CV_64FC1, const_cast<double*>(matrix.data()));
    // Integer depths round and saturate: 300.7 becomes 255 in unsigned 8-bit.
    wrapped.convertTo(writable(_out), depth, 1.0, 0.0);
    _out.flush();
}

FilterImagingConvertToEigenMat::FilterImagingConvertToEigenMat(const std::string& name)
    : Filter(name, true), _in("in", this), _out("out", this)
{
}

void FilterImagingConvertToEigenMat::processData()
{
    if (!_in.updateData())
        return;
    const cv::Mat& image = _in.data(true);
    if (image.channels() > 1)
        return;
    CvxMatrixXd& matrix = _out.data();
    // Resizing comes before the wrapping, since it may move the storage that the header points to.
    matrix.resize(image.rows, image.cols);
    cv::Mat wrapped(image.rows, image.cols, CV_64FC1, matrix.data());
    // The header already has the target size and type, so convertTo writes straight into the Eigen
    // matrix instead of allocating another buffer.
    image.convertTo(wrapped, CV_64F, 1.0, 0.0);
    _out.flush();
}

FilterImagingConvert::FilterImagingConvert(const std::string& name)
    : ImageToImageBlock(name), _outPutCvType("outPutCvType", &properties())
{
    Imaging::addDepthEntries(_outPutCvType);
}

bool FilterImagingConvert::compute(const cv::Mat& image, ImageOutputPin& out)
{
    const int depth = Imaging::selectedKey(_outPutCvType);
    image.convertTo(writable(out), depth, 1.0, 0.0);
    return true;
}

} // namespace Blocks
} // namespace Weft
