// Contours and shapes: extracting the outer contours of a black-and-white
// image, drawing a curve, comparing and measuring shapes, and drawing point
// lists and line segments. Point lists travel on image pins.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/Imaging/ImageBlockShapes.h"
#include "Weft/Core/EnumEnumProperty.h"
#include "Weft/Core/ValueProperty.h"

namespace Weft
{
namespace Blocks
{

// All points of all outer contours, one N x 2 double list, one contour after
// the other.
class FilterImagingFindContours : public Imaging::ImageToImageBlock
{
public:
    // Positions of the labels; flows store the position. The first is the
    // chain code of older flows, which gives no points: it runs as NoApprox.
    enum ApproxAlgo
    {
        StoredNoApprox = 0,
        NoApprox = 1,
        Simple = 2
    };

    WEFT_BLOCK_TYPE(FilterImagingFindContours)
    explicit FilterImagingFindContours(const std::string& name);

private:
    bool compute(const cv::Mat& image, ImageOutputPin& out) override;

    Core::EnumEnumProperty<ApproxAlgo, std::string> _approxAlgo;
};

// The curve in black on a white image of its own size.
class FilterImagingDrawContour : public Imaging::ImageToImageBlock
{
public:
    WEFT_BLOCK_TYPE(FilterImagingDrawContour)
    explicit FilterImagingDrawContour(const std::string& name);

private:
    bool compute(const cv::Mat& curve, ImageOutputPin& out) override;

    Core::ValueProperty<int> _thickness;
    Core::ValueProperty<int> _nbRows;
    Core::ValueProperty<int> _nbCols;
};

// The distance between two shapes.
class FilterImagingMatchShapes : public Core::Filter
{
public:
    // Positions of the labels; flows store the position. The first, which
    // OpenCV refused in older flows, runs its third method.
    enum AlgoComp
    {
        StoredI3 = 0,
        I1 = 1,
        I2 = 2
    };

    WEFT_BLOCK_TYPE(FilterImagingMatchShapes)
    explicit FilterImagingMatchShapes(const std::string& name);
    void processData() override;

private:
    ImageInputPin _contour1;
    ImageInputPin _contour2;
    Core::OutputPin<CvxMatrixXd> _distance;
    Core::EnumEnumProperty<AlgoComp, std::string> _comparisonAlgo;
};

// Spatial, central and normalised central moments of an image or a polygon.
class FilterImagingMoments : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterImagingMoments)
    explicit FilterImagingMoments(const std::string& name);
    void processData() override;

private:
    ImageInputPin _points;
    Core::OutputPin<CvxMatrixXd> _spatialMoments;
    Core::OutputPin<CvxMatrixXd> _centralMoments;
    Core::OutputPin<CvxMatrixXd> _centralNormMoments;
    Core::ValueProperty<bool> _binaryImage;
};

// A list of double points drawn as one polyline, scaled into the ellipse
// inscribed in an image of the given size, its centroid at the centre.
class FilterImagingPolyline : public Imaging::ImageToImageBlock
{
public:
    WEFT_BLOCK_TYPE(FilterImagingPolyline)
    explicit FilterImagingPolyline(const std::string& name);

private:
    bool compute(const cv::Mat& points, ImageOutputPin& out) override;

    Core::ValueProperty<bool> _closed;
    Core::ValueProperty<int> _thickness;
    Core::ValueProperty<int> _nbRows;
    Core::ValueProperty<int> _nbCols;
    Core::ValueProperty<bool> _dyDownward;
};

// Segments (x1, y1, x2, y2), one per row of "lines", drawn on a copy of the
// image.
class FilterImagingDrawLines : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterImagingDrawLines)
    explicit FilterImagingDrawLines(const std::string& name);
    void processData() override;

private:
    ImageInputPin _image;
    Core::InputPin<CvxMatrixXd> _lines;
    ImageOutputPin _out;
    Core::ValueProperty<int> _color;
    Core::ValueProperty<int> _thickness;
};

} // namespace Blocks
} // namespace Weft
