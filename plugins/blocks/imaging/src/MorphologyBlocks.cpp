/*
 * Applies a morphological operation, computes a distance map, and thins such a map to a skeleton.
 * The choices offered to the user are keyed by OpenCV's own constants, so the selected key goes
 * straight into the library call. Each compute writes its result into the output pin; the two
 * distance blocks first refuse an unsuitable input by returning false.
 */
#include "Weft/Blocks/Imaging/MorphologyBlocks.h"

#include <limits>

namespace Weft
{
namespace Blocks
{

using Imaging::selectedKey;
using Imaging::writable;

FilterImagingMorphologyEx::FilterImagingMorphologyEx(const std::string& name)
    : OutputFirstImageBlock(name), _type("type", &properties()), _shape("shape", &properties()),
      _kSize("kSize", &properties()), _nbIterations("nbIterations", &properties())
{
    // The entries are added before setKey below selects one of them by its key.
    Imaging::addEntries(_type, {{cv::MORPH_ERODE, "Erode"},
                                {cv::MORPH_DILATE, "Dilate"},
                                {cv::MORPH_OPEN, "Open"},
                                {cv::MORPH_CLOSE, "Close"},
                                {cv::MORPH_GRADIENT, "Gradient"},
                                {cv::MORPH_TOPHAT, "TopHat"},
                                {cv::MORPH_BLACKHAT, "BlackHat"},
                                {cv::MORPH_HITMISS, "HitMiss"}});
    Imaging::addEntries(
        _shape,
        {{cv::MORPH_RECT, "Rect"}, {cv::MORPH_CROSS, "Cross"}, {cv::MORPH_ELLIPSE, "Ellipse"}});
    _type.setKey(cv::MORPH_ERODE);
    _shape.setKey(cv::MORPH_ELLIPSE);
    _kSize.set(3);
    _nbIterations.set(1);
}

bool FilterImagingMorphologyEx::compute(const cv::Mat& image, ImageOutputPin& out)
{
    const int size = _kSize.get();
    const cv::Mat element = cv::getStructuringElement(selectedKey(_shape), cv::Size(size, size));
    // The largest double: the border never wins a minimum or a maximum.
    const cv::Scalar border = cv::Scalar::all(std::numeric_limits<double>::max());
    // The anchor (-1, -1) is the centre of the element. Iterations repeat the basic steps: Open
    // with 2 erodes twice and then dilates twice, which is not the same as opening twice.
    cv::morphologyEx(image, writable(out), selectedKey(_type), element, cv::Point(-1, -1),
                     _nbIterations.get(), cv::BORDER_CONSTANT, border);
    return true;
}

FilterImagingDistanceTransform::FilterImagingDistanceTransform(const std::string& name)
    : ImageToImageBlock(name), _distanceType("distanceType", &properties()),
      _maskSize("euclideanMaskSize", &properties())
{
    // Flow files store the key; 3 stays the chessboard distance.
    Imaging::addEntries(_distanceType,
                        {{cv::DIST_L1, "L1"}, {cv::DIST_L2, "L2"}, {cv::DIST_C, "C (chessboard)"}});
    Imaging::addEntries(
        _maskSize,
        {{cv::DIST_MASK_PRECISE, "0 (precise)"}, {cv::DIST_MASK_3, "3"}, {cv::DIST_MASK_5, "5"}});
    _distanceType.setKey(cv::DIST_L2);
    _maskSize.setKey(cv::DIST_MASK_3);
}

bool FilterImagingDistanceTransform::compute(const cv::Mat& image, ImageOutputPin& out)
{
    // OpenCV's distance transform takes one 8-bit channel; zero pixels are the targets that
    // distances are measured to.
    if (image.type() != CV_8UC1)
        return false;
    const int maskSize = selectedKey(_maskSize);
    // For L1 and C, OpenCV uses a 3 x 3 mask whatever size is chosen, so the mask property matters
    // for L2. The float result is the type the skeleton block below requires.
    cv::distanceTransform(image, writable(out), selectedKey(_distanceType), maskSize, CV_32F);
    return true;
}

FilterImagingDistmapToSkeleton::FilterImagingDistmapToSkeleton(const std::string& name)
    : ImageToImageBlock(name, "distmap", "skeleton")
{
}

namespace
{

// The neighbour tests reach one pixel back and two ahead, so they need four pixels; smaller maps
// than six are refused nevertheless.
constexpr int MinimumSide = 6;

// A ridge pixel is above its left neighbour and above its right neighbour or
// the one after it (a ridge two wide), or the same vertically. Comparisons
// with NaN are false, as the map's floats read them.
bool onRidge(const cv::Mat& map, int y, int x)
{
    float c = map.at<float>(y, x);
    // Zero is background and cannot be a ridge.
    if (c == 0.0f)
        return false;
    if (map.at<float>(y, x - 1) < c)
    {
        const float right = map.at<float>(y, x + 1);
        if (right < c)
            return true;
        // In the row 1 2 2 1 the first 2 passes here: left is lower, right is equal, the one after
        // is lower. The second 2 fails on its left neighbour, so this horizontal test marks one
        // pixel of the pair.
        if (map.at<float>(y, x + 2) < c)
        {
            if (right != 0.0f)
                return true;
            // Reached when right is zero yet not below c, so c is negative, which a distance map
            // does not contain. The vertical test then compares with zero.
            c = right;
        }
    }
    if (!(map.at<float>(y - 1, x) < c))
        return false;
    const float below = map.at<float>(y + 1, x);
    // The horizontal rule again, turned downwards: the pixel below is lower, or it is non-zero and
    // the one after it is lower.
    return below < c || (map.at<float>(y + 2, x) < c && below != 0.0f);
}

} // namespace

bool FilterImagingDistmapToSkeleton::compute(const cv::Mat& map, ImageOutputPin& out)
{
    if (map.type() != CV_32FC1 || map.rows < MinimumSide || map.cols < MinimumSide)
        return false;
    cv::Mat& skeleton = writable(out);
    skeleton.create(map.size(), CV_8UC1);
    // create keeps old contents when the size already fits. The first row and column and the last
    // two are not visited below, so they rely on this zero.
    skeleton.setTo(0);
    for (int y = 1; y <= map.rows - 3; ++y)
    {
        uchar* row = skeleton.ptr<uchar>(y);
        // The last x is cols - 3, which puts x + 2 on the final column. In a 6 x 6 map, x and y
        // run from 1 to 3.
        for (int x = 1; x <= map.cols - 3; ++x)
            row[x] = onRidge(map, y, x) ? 255 : 0;
    }
    return true;
}

} // namespace Blocks
} // namespace Weft
