// Passes a gain and offset pair on only when it looks plausible and close to
// the pair before it; the test results go out with every pair.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/Calibration/GainOffsetValidator.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/RangeProperty.h"
#include "Weft/Core/ValueProperty.h"

namespace Weft
{
namespace Blocks
{

class FilterMerayoValidator : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterMerayoValidator)
    explicit FilterMerayoValidator(const std::string& name);
    void processData() override;

private:
    void configure();

    Core::InputPin<CvxMatrixXd> _gainIn;
    Core::InputPin<CvxMatrixXd> _offsetIn;
    Core::OutputPin<CvxMatrixXd> _gain;
    Core::OutputPin<CvxMatrixXd> _normalizedGain;
    Core::OutputPin<CvxMatrixXd> _scalarGain;
    Core::OutputPin<CvxMatrixXd> _offset;
    Core::OutputPin<CvxMatrixXd> _flags;
    Core::RangeProperty<double> _typicalGainValue;
    Core::RangeProperty<double> _gainPlage;
    Core::RangeProperty<double> _typicaldGainValue;
    Core::RangeProperty<double> _typicaldOffsetValue;
    Core::RangeProperty<double> _typicaldCrossAxisValue;
    Core::ValueProperty<bool> _useNormalizedGain;
    GainOffsetValidator _validator;
};

} // namespace Blocks
} // namespace Weft
