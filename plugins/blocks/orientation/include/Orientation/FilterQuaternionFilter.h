// Filters a stream of quaternions over a window of "alphas" samples, in the
// logarithmic domain of the rotations between consecutive samples.
#pragma once

#include "Orientation/QuaternionWindowFilter.h"
#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/ValueProperty.h"

#include <atomic>
#include <string>

class FilterQuaternionFilter : public Weft::Core::Filter
{
public:
    explicit FilterQuaternionFilter(const std::string& name);
    ~FilterQuaternionFilter() override;

    WEFT_BLOCK_TYPE(FilterQuaternionFilter)
    void processData() override;

    // Poco::DataFormatException for fewer than three or an even count.
    static void checkCoefficients(const CvxMatrixXd& alphas);

private:
    void onAlphasChanged();

    Weft::Core::InputPin<CvxMatrixXd> _in;
    Weft::Core::OutputPin<CvxMatrixXd> _out;
    Weft::Core::ValueProperty<CvxMatrixXd> _alphas;

    QuaternionWindowFilter _filter;
    // Set on the setting thread; the pass rebuilds the filter.
    std::atomic<bool> _alphasChanged{false};
};
