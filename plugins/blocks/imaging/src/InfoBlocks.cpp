/*
 * Reports facts as text and as 1 x 1 number matrices: one block describes an incoming matrix, the
 * other the OpenCV build and the processor. The matrix block sizes its number outputs in the
 * constructor and later only overwrites their single element. The system block needs no input and
 * sends its three values again on each pass.
 */
#include "Weft/Blocks/Imaging/InfoBlocks.h"

#include <opencv2/core.hpp>
#include <opencv2/core/utility.hpp>

#include <cstdint>
#include <sstream>

namespace Weft
{
namespace Blocks
{

namespace
{

bool isFloatType(int type)
{
    // The macros split the type code, so the channel count does not disturb the depth test:
    // CV_32FC3 passes, CV_32FC(5) does not.
    return (CV_MAT_DEPTH(type) == CV_32F || CV_MAT_DEPTH(type) == CV_64F) && CV_MAT_CN(type) <= 4;
}

const char* depthName(int depth)
{
    // Indexed by OpenCV's depth codes, CV_8U = 0 to CV_64F = 6, so the order must stay. Another
    // code gives an empty name.
    static const char* const names[] = {"unsigned_char", "signed_char", "unsigned_short",
                                        "signed_short",  "signed_int",  "float",
                                        "double"};
    return depth >= 0 && depth < 7 ? names[depth] : "";
}

void setNumber(Core::OutputPin<CvxMatrixXd>& out, double value)
{
    // Needs a matrix that already has an element; the constructor below provides it.
    out.data()(0, 0) = value;
}

} // namespace

FilterImagingMatInfo::FilterImagingMatInfo(const std::string& name)
    : Filter(name, true), _matrix("matrix", this), _nbRows("nbRows", this), _nbCols("nbCols", this),
      _depthBits("depth(bits)", this), _nbChannels("nbChannels", this), _isFloat("isFloat", this),
      _type("type", this), _isContinuous("isContinuous", this), _text("text", this)
{
    for (Core::OutputPin<CvxMatrixXd>* out :
         {&_nbRows, &_nbCols, &_depthBits, &_nbChannels, &_isFloat, &_type, &_isContinuous})
        out->data().setZero(1, 1);
}

double FilterImagingMatInfo::depthBits(int type)
{
    const int depth = CV_MAT_DEPTH(type);
    // Bits of one channel, with the top bit marking signed integers. CV_16SC3 gives 16, then
    // 0x80000010, which the signed cast below turns into -2147483632; CV_32F stays 32.
    std::uint32_t bits = static_cast<std::uint32_t>(CV_ELEM_SIZE1(type) * 8);
    if (depth == CV_8S || depth == CV_16S || depth == CV_32S)
        bits |= 0x80000000u;
    // A signed 32-bit depth code, as the legacy image header holds it.
    return static_cast<double>(static_cast<std::int32_t>(bits));
}

std::string FilterImagingMatInfo::describe(const cv::Mat& image)
{
    std::ostringstream text;
    text << "rows: " << image.rows << "\ncols: " << image.cols << "\nchannels: " << image.channels()
         << "\ndepth: " << depthName(image.depth())
         << "\nis_float: " << (isFloatType(image.type()) ? "yes" : "no")
         << "\nis_continuous: " << (image.isContinuous() ? "yes" : "no");
    return text.str();
}

void FilterImagingMatInfo::processData()
{
    // Without a matrix just the text is sent; the numbers keep their former values unflushed.
    if (!_matrix.updateData())
    {
        _text.setData("(no image)");
        _text.flush();
        return;
    }
    const cv::Mat& image = _matrix.data(true);
    setNumber(_nbRows, image.rows);
    setNumber(_nbCols, image.cols);
    setNumber(_depthBits, depthBits(image.type()));
    setNumber(_nbChannels, image.channels());
    // The raw type code, depth and channels combined: CV_8UC3 is 16.
    setNumber(_type, image.type());
    setNumber(_isContinuous, image.isContinuous() ? 1.0 : 0.0);
    setNumber(_isFloat, isFloatType(image.type()) ? 1.0 : 0.0);
    // The seven numbers are flushed with the input's own time, so they match each other and the
    // matrix they describe.
    const double when = _matrix.getWhen();
    for (Core::OutputPin<CvxMatrixXd>* out :
         {&_nbRows, &_nbCols, &_depthBits, &_nbChannels, &_type, &_isContinuous, &_isFloat})
        out->flush(when);
    _text.setData(describe(image));
    _text.flush();
}

FilterImagingSystemInfo::FilterImagingSystemInfo(const std::string& name)
    : Filter(name, true), _buildInfo("buildInfo", this), _cpuExtention("cpuExtention", this),
      _nbLogicalCpu("nbLogicalCpu", this)
{
}

void FilterImagingSystemInfo::processData()
{
    // Each name ends in a space that serves as separator, so SSE and SSE2 give "CPU Extention
    // Used: SSE SSE2 ".
    static const struct
    {
        const char* name;
        int feature;
    } extensions[] = {
        {"MMX ", CV_CPU_MMX},       {"SSE ", CV_CPU_SSE},       {"SSE2 ", CV_CPU_SSE2},
        {"SSE3 ", CV_CPU_SSE3},     {"SSSE3 ", CV_CPU_SSSE3},   {"SSE4_1 ", CV_CPU_SSE4_1},
        {"SSE4_2 ", CV_CPU_SSE4_2}, {"POPCNT ", CV_CPU_POPCNT}, {"AVX ", CV_CPU_AVX}};
    std::string used = "CPU Extention Used: ";
    // Asks about the running processor, while getBuildInformation below describes how the library
    // was built. The answer is also false when OpenCV's optimised code has been switched off.
    for (const auto& extension : extensions)
        if (cv::checkHardwareSupport(extension.feature))
            used += extension.name;
    _cpuExtention.setData(used);
    _cpuExtention.flush();

    // Sized here rather than in the constructor; the next line needs the element to exist.
    _nbLogicalCpu.data().resize(1, 1);
    _nbLogicalCpu.data()(0, 0) = cv::getNumberOfCPUs();
    _nbLogicalCpu.flush();

    _buildInfo.setData(cv::getBuildInformation());
    _buildInfo.flush();
}

} // namespace Blocks
} // namespace Weft
