/*
 * Produces images without any input pin: a matrix of chosen size and type, and a set of test
 * patterns. The first block marks itself dirty when a property changes and rebuilds on the next
 * processData. The second redraws at once in the property callback, so its processData just sends
 * what is held. In both, an unchanged setting means the same matrix is sent again without being
 * recomputed.
 */
#include "Weft/Blocks/Imaging/CreationBlocks.h"

#include "Weft/Blocks/Imaging/ConversionBlocks.h"
#include "Weft/Blocks/Imaging/SettingBounds.h"

#include <opencv2/core.hpp>

#include <cstdint>
#include <limits>

namespace Weft
{
namespace Blocks
{

using Imaging::writable;

FilterImagingCreate::FilterImagingCreate(const std::string& name)
    : Filter(name, true), _out("out", this), _type("type", &properties()),
      _rows("rows", &properties()), _cols("cols", &properties()),
      _channels("channels", &properties()), _zeroise("Zeroise", &properties())
{
    Imaging::addDepthEntries(_type);
    _rows.set(240);
    _cols.set(320);
    _channels.set(1);
    _zeroise.set(true);
    // The defaults above are stored first because each check reads the other properties. It
    // combines the value handed to it with the rest as they are currently stored.
    Imaging::boundInt(_rows, 0, std::numeric_limits<int>::max(), false,
                      [this](int rows) { checkBytes("rows", rows, _cols.get(), _channels.get()); });
    Imaging::boundInt(_cols, 0, std::numeric_limits<int>::max(), false,
                      [this](int cols) { checkBytes("cols", _rows.get(), cols, _channels.get()); });
    Imaging::boundInt(_channels, 1, CV_CN_MAX, false,
                      [this](int channels)
                      { checkBytes("channels", _rows.get(), _cols.get(), channels); });
    for (const Core::AbstractProperty* property :
         std::initializer_list<const Core::AbstractProperty*>{&_type, &_rows, &_cols, &_channels,
                                                              &_zeroise})
        property->setCallback(
            Core::AbstractProperty::ChangeCallback(this, &FilterImagingCreate::onChange));
    // Set by hand so that the first processData builds the matrix even if no property is ever
    // changed.
    _dirty = true;
}

// Turns the channel count and the selected depth into bytes per pixel and passes them on with the
// size: 3 channels of 16 bits make 3 * 2 = 6. The name tells which property the check is made for.
void FilterImagingCreate::checkBytes(const std::string& name, int rows, int cols,
                                     int channels) const
{
    const int depth = Imaging::selectedKey(_type);
    Imaging::checkImageBytes(name, rows, cols,
                             std::int64_t(channels) * CV_ELEM_SIZE1(CV_MAKETYPE(depth, 1)));
}

void FilterImagingCreate::onChange()
{
    _dirty = true;
}

void FilterImagingCreate::processData()
{
    if (_dirty)
    {
        const int depth = Imaging::selectedKey(_type);
        const int channels = _channels.get();
        const int cols = _cols.get();
        const int rows = _rows.get();
        // OpenCV's type code would wrap other counts into a valid one.
        CV_CheckGE(channels, 1, "channels");
        // With 3 bits for the depth, 513 channels would put (513 - 1) << 3 = 4096 into the code,
        // just past its 12 type bits, and read back as one channel.
        CV_CheckLE(channels, CV_CN_MAX, "channels");
        // The depth has no bound of its own: the size is checked with it here.
        checkBytes("type", rows, cols, channels);
        const int type = CV_MAKETYPE(depth, channels);
        CvMatDeriv_3_1_0& held = writable(_out);
        // A matrix that already fits keeps its buffer, and a null buffer counts as not fitting.
        if (held.dims != 2 || held.rows != rows || held.cols != cols || held.type() != type ||
            !held.data)
            held.create(rows, cols, type);
        // Without Zeroise the elements are whatever the buffer holds: earlier contents if it was
        // kept, unspecified values if it is new.
        if (_zeroise.get())
            held.setTo(cv::Scalar::all(0));
        // Cleared last, so that an exception from the checks above leaves the flag set and the
        // next call tries again.
        _dirty = false;
    }
    // Outside the condition: the matrix is sent on each call, rebuilt or not.
    _out.flush();
}

namespace
{

// Every pixel of image from its row and column.
template <class Pixel> void fillPattern(cv::Mat& image, Pixel pixel)
{
    for (int r = 0; r < image.rows; ++r)
    {
        uchar* row = image.ptr<uchar>(r);
        for (int c = 0; c < image.cols; ++c)
            row[c] = static_cast<uchar>(pixel(r, c));
    }
}

// The same noise every time: a fixed seed and a linear congruence.
void fillNoise(cv::Mat& image)
{
    std::uint32_t state = 13;
    fillPattern(image,
                [&state](int, int)
                {
                    // The value is read before the state advances, so the first pixel is 13 >> 16
                    // = 0. The next state is 405174706, which gives 38. Bits 16 to 23 are used, as
                    // the lowest bits of such a generator repeat after a few steps.
                    const std::uint32_t value = (state >> 16) & 0xFF;
                    // Unsigned arithmetic wraps modulo 2^32, which the sequence depends on; a
                    // signed type would overflow.
                    state = state * 31167285u + 1u;
                    return value;
                });
}

} // namespace

FilterImagingTestMatGenerator::FilterImagingTestMatGenerator(const std::string& name)
    : Filter(name, true), _patternMatrix("patternMatrix", this), _nbRows("nbRows", &properties()),
      _nbCols("nbCols", &properties()), _pattern("pattern", &properties())
{
    for (const Core::RangeProperty<int>* size : {&_nbRows, &_nbCols})
    {
        // The limits keep both sizes between 1 and 10000, so the pattern has at least one pixel.
        size->setMinimum(1);
        size->setMaximum(10000);
        size->setStep(1);
        size->set(100);
    }
    for (const char* label : {"White", "Grey", "Black", "Sierpinski", "HorizontalGradient",
                              "VerticalGradient", "Checkers64", "RandomNoise"})
        _pattern.addChoice(label);
    _pattern.set(0);
    // Attached after the defaults, so that setting them does not draw three times; the single call
    // below draws the first pattern.
    for (const Core::AbstractProperty* property :
         std::initializer_list<const Core::AbstractProperty*>{&_nbRows, &_nbCols, &_pattern})
        property->setCallback(
            Core::AbstractProperty::ChangeCallback(this, &FilterImagingTestMatGenerator::generate));
    generate();
}

void FilterImagingTestMatGenerator::generate()
{
    const int rows = _nbRows.get();
    const int cols = _nbCols.get();
    CvMatDeriv_3_1_0& image = writable(_patternMatrix);
    if (image.rows != rows || image.cols != cols || image.type() != CV_8UC1)
        image.create(rows, cols, CV_8UC1);
    const unsigned int index = _pattern.get();
    const auto& labels = _pattern.getChoices();
    if (index >= labels.size())
        throw Poco::RangeException();
    const std::string& pattern = labels[index];
    // The branches go by label text, not by position, so a renamed label has to be changed in the
    // constructor as well. White where row and column share no set bit: row 1, column 2 is 255 and
    // row 1, column 3 is 0.
    if (pattern == "Sierpinski")
        fillPattern(image, [](int r, int c) { return (c & r) == 0 ? 255 : 0; });
    else if (pattern == "Checkers64")
        fillPattern(image, [](int r, int c) { return (c & 32) == (r & 32) ? 255 : 0; });
    else if (pattern == "White")
        image.setTo(255);
    else if (pattern == "Grey")
        image.setTo(128);
    else if (pattern == "HorizontalGradient")
        fillPattern(image, [](int, int c) { return c % 256; });
    else if (pattern == "VerticalGradient")
        fillPattern(image, [](int r, int) { return r % 256; });
    else if (pattern == "Black")
        image.setTo(0);
    else if (pattern == "RandomNoise")
        fillNoise(image);
}

void FilterImagingTestMatGenerator::processData()
{
    _patternMatrix.flush();
}

} // namespace Blocks
} // namespace Weft
