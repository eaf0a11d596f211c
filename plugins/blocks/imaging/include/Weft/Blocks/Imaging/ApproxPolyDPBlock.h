// A curve simplified to fewer vertices, either within a tolerance or, on
// request, to a wanted vertex count: setting "nbPoints" searches the
// tolerance that gives it on the last curve received.
#pragma once

#include "CvMatDeriv_3_1_0.h"
#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/EnumEnumProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/RangeProperty.h"
#include "Weft/Core/ValueProperty.h"

namespace Weft
{
namespace Blocks
{

class FilterImagingApproxPolyDP : public Core::Filter
{
public:
    // What the user sets: the tolerance itself, or the vertex count.
    enum Parameter
    {
        Epsilon = 0,
        NbPoints = 1
    };

    WEFT_BLOCK_TYPE(FilterImagingApproxPolyDP)
    explicit FilterImagingApproxPolyDP(const std::string& name);
    void processData() override;

private:
    void onParameter();
    void onNbPoints();
    // Simplifies the stored curve at the tolerance, into the output's held
    // image, and counts the vertices.
    int approximate(double epsilon);
    void searchTolerance(int wanted);

    ImageInputPin _curve;
    ImageOutputPin _approxCurve;
    Core::EnumEnumProperty<Parameter, std::string> _parameter;
    Core::ValueProperty<double> _epsilon;
    Core::RangeProperty<int> _nbPoints;
    Core::ValueProperty<bool> _closed;
    cv::Mat _storedCurve;
};

} // namespace Blocks
} // namespace Weft
