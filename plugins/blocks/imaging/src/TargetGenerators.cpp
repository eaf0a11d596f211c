/*
 * Three source blocks that each fill one output matrix from their properties: a checkerboard
 * image, the coordinates of its corners and an identity matrix. The work is done in generate(),
 * which runs from property callbacks and not in the processing pass; processData() in the shared
 * base only flushes the pin. The constructors put a first matrix in the output themselves, so a
 * pass that comes before any property change already has data to flush.
 */
#include "Weft/Blocks/Imaging/TargetGenerators.h"

#include "Weft/Blocks/Imaging/ImagingSkeleton.h"
#include "Weft/Blocks/Imaging/SettingBounds.h"
#include "Weft/Blocks/PropertyRange.h"

#include <opencv2/core.hpp>

#include <cstdint>
#include <functional>
#include <utility>

namespace Weft
{
namespace Blocks
{

using Imaging::writable;

namespace
{

// The callback keeps the raw block pointer, so the block must live at least as long as its
// properties' callbacks can fire. Here the properties are members of that same block.
template <class Block>
void onEveryChange(Block* block, void (Block::*generate)(),
                   std::initializer_list<const Core::AbstractProperty*> properties)
{
    for (const Core::AbstractProperty* property : properties)
        property->setCallback(Core::AbstractProperty::ChangeCallback(block, generate));
}

// The board's rows and columns for the corners and the square side.
std::pair<std::int64_t, std::int64_t> boardBytes(int length, int width, int side)
{
    // Rows come first, then columns: 9 by 6 corners with a side of 30 give 210 rows and 300
    // columns. The sizes are 64-bit because at 100, 100 and 1000 each side is 101000, and their
    // product no longer fits in 32 bits.
    return {std::int64_t(side) * (width + 1), std::int64_t(side) * (length + 1)};
}

// Refuses a value whose board passes the image limit; a value outside the
// property's range is left to its own range text.
void boundBoard(const Core::RangeProperty<int>& property,
                std::function<std::pair<std::int64_t, std::int64_t>(int)> board)
{
    // The name is copied into the check, while the property is held by reference so that its range
    // is read at the time of each check.
    const std::string name = property.getName();
    Imaging::setCheck<int>(property,
                           [&property, name, board](const int& value)
                           {
                               if (value < property.getMinimum() || value > property.getMaximum())
                                   return;
                               const auto size = board(value);
                               Imaging::checkImageBytes(name, size.first, size.second, 1);
                           });
}

} // namespace

Imaging::GeneratorBlock::GeneratorBlock(const std::string& name, const char* output)
    : Filter(name, true), _out(output, this)
{
}

void Imaging::GeneratorBlock::processData()
{
    _out.flush();
}

FilterImagingCheckerboardGenerator::FilterImagingCheckerboardGenerator(const std::string& name)
    : GeneratorBlock(name, "checkerboard"), _nbCornersLength("nbCornersLength", &properties()),
      _nbCornersWidth("nbCornersWidth", &properties()),
      _nbPxSquareSide("nbPxSquareSide", &properties())
{
    setRange(_nbCornersLength, 3, 100, 1, 9);
    setRange(_nbCornersWidth, 3, 100, 1, 6);
    setRange(_nbPxSquareSide, 10, 1000, 1, 30);
    // Each check joins the candidate value with the current values of the other two properties.
    // Whether a value is accepted can therefore depend on the order in which the properties are
    // changed.
    boundBoard(_nbCornersLength, [this](int v)
               { return boardBytes(v, _nbCornersWidth.get(), _nbPxSquareSide.get()); });
    boundBoard(_nbCornersWidth, [this](int v)
               { return boardBytes(_nbCornersLength.get(), v, _nbPxSquareSide.get()); });
    boundBoard(_nbPxSquareSide, [this](int v)
               { return boardBytes(_nbCornersLength.get(), _nbCornersWidth.get(), v); });
    // Registered after the set-up above, so that cannot run generate(); the first board comes from
    // the explicit call below.
    onEveryChange(this, &FilterImagingCheckerboardGenerator::generate,
                  {&_nbCornersLength, &_nbCornersWidth, &_nbPxSquareSide});
    generate();
}

void FilterImagingCheckerboardGenerator::generate()
{
    // A corner lies where four squares meet, so there is one more square than corners in each
    // direction: 9 by 6 corners need 10 by 7 squares.
    const int across = _nbCornersLength.get() + 1;
    const int down = _nbCornersWidth.get() + 1;
    const int side = _nbPxSquareSide.get();
    CvMatDeriv_3_1_0& board = writable(output());
    board.create(side * down, side * across, CV_8UC1);
    // The squares cover the whole matrix, so nothing has to be cleared after create(). The top
    // left square has an even sum and is white.
    for (int row = 0; row < down; ++row)
        for (int column = 0; column < across; ++column)
            board(cv::Rect(column * side, row * side, side, side))
                .setTo((row + column) % 2 == 0 ? 255 : 0);
}

FilterImagingObjPtsGenerator::FilterImagingObjPtsGenerator(const std::string& name)
    : GeneratorBlock(name, "objectPoints"), _nbCornersLength("nbCornersLength", &properties()),
      _nbCornersWidth("nbCornersWidth", &properties()),
      _tailleCoteCarre("tailleCoteCarre", &properties())
{
    setRange(_nbCornersLength, 1, 100, 1, 9);
    setRange(_nbCornersWidth, 1, 100, 1, 6);
    _tailleCoteCarre.set(30.0f);
    generate();
    onEveryChange(this, &FilterImagingObjPtsGenerator::generate,
                  {&_nbCornersLength, &_nbCornersWidth, &_tailleCoteCarre});
}

void FilterImagingObjPtsGenerator::generate()
{
    const int length = _nbCornersLength.get();
    const int width = _nbCornersWidth.get();
    const float side = _tailleCoteCarre.get();
    CvMatDeriv_3_1_0& points = writable(output());
    points.create(length * width, 3, CV_32FC1);
    // create() leaves the memory unset. The loop writes only x and y, so this is what makes z zero
    // for every corner.
    points.setTo(0);
    for (int i = 0; i < width; ++i)
        for (int j = 0; j < length; ++j)
        {
            // One row per corner, running along the length first. With a length of 9 and a side of
            // 30, i = 2 and j = 3 give row 21, holding (90, 60, 0).
            float* row = points.ptr<float>(i * length + j);
            row[0] = static_cast<float>(j) * side;
            row[1] = static_cast<float>(i) * side;
        }
    // Flushes within the callback as well, where the other two generators leave that to
    // processData().
    output().flush();
}

FilterImagingEyeGenerator::FilterImagingEyeGenerator(const std::string& name)
    : GeneratorBlock(name, "eyeMatrix"), _nbRows("nbRows", &properties()),
      _nbCols("nbCols", &properties())
{
    setRange(_nbRows, 1, 1000, 1, 3);
    setRange(_nbCols, 1, 1000, 1, 3);
    // eye() yields a matrix expression; the cv::Mat around it evaluates it into a real matrix.
    output().setData(cv::Mat(cv::Mat::eye(3, 3, CV_8U)));
    onEveryChange(this, &FilterImagingEyeGenerator::generate, {&_nbRows, &_nbCols});
}

void FilterImagingEyeGenerator::generate()
{
    // The matrix need not be square: 2 rows by 3 columns have ones at (0, 0) and (1, 1) only.
    output().setData(cv::Mat(cv::Mat::eye(_nbRows.get(), _nbCols.get(), CV_8U)));
}

} // namespace Blocks
} // namespace Weft
