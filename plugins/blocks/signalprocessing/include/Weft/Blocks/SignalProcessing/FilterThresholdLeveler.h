// Maps the first element of "In" to the level of the interval it falls in:
// "Thresholds" holds one closed interval [min, max] per row, "Levels" the
// level of interval i in row i. Intervals may touch but not overlap; on a
// shared end "OnIntersectionUse" picks the interval that ends there, the one
// that starts there, or none. No interval or no level: nothing is sent.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/EnumProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/ValueProperty.h"

#include <string>

namespace Weft
{
namespace Blocks
{

class FilterThresholdLeveler : public Core::Filter
{
public:
    // "OnIntersectionUse" choices; the order is the flow file format.
    enum Intersection
    {
        LowerInterval,
        UpperInterval,
        NoInterval
    };

    explicit FilterThresholdLeveler(const std::string& name);

    WEFT_BLOCK_TYPE(FilterThresholdLeveler)
    void processData() override;

    // Poco::DataFormatException naming the first rule a value breaks.
    static void checkThresholds(const CvxMatrixXd& thresholds);
    static void checkLevels(const CvxMatrixXd& levels);

private:
    Core::InputPin<CvxMatrixXd> _in;
    Core::OutputPin<CvxMatrixXd> _level;
    Core::EnumProperty<std::string> _intersection;
    Core::ValueProperty<CvxMatrixXd> _thresholds;
    Core::ValueProperty<CvxMatrixXd> _levels;
};

} // namespace Blocks
} // namespace Weft
