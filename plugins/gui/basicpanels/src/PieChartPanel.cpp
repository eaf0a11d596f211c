/*
 * Keeps the elements of the last input matrix as the values of a pie. processData compares each
 * new matrix with the stored values and asks for a view update only when the count or an element
 * differs. The colour list can be edited only while automatic colours are off.
 */
#include "Bench/PieChartPanel.h"

#include "Bench/PieChartWidgetPanelView.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace Bench
{

namespace
{
// Update flag of a new pie.
const unsigned ValuesChanged = 0x1;
} // namespace

PieChartPanel::PieChartPanel(const std::string& name) : TimerPanelBase(name, 50)
{
    using Callback = Weft::Core::AbstractProperty::ChangeCallback;
    _input.setIsBlocking(false);
    _showLegend.set(false);
    _autoColors.set(true);
    _showLegend.setCallback(Callback(this, &PieChartPanel::onPropertyChanged));
    _autoColors.setCallback(Callback(this, &PieChartPanel::onAutoColorsChanged));
    _colors.setCallback(Callback(this, &PieChartPanel::onPropertyChanged));
    _clear.setCallback(Callback(this, &PieChartPanel::onClear));
    // Set by hand, because _autoColors got its value before its callback was installed.
    _colors.setIsWritable(false);
    onPropertyChanged();
}

PieChartPanel::~PieChartPanel() = default;

void PieChartPanel::processData()
{
    if (!_input.updateData())
        return;
    const CvxMatrixXd& value = _input.data(true);
    // Any shape is accepted: a 2 x 3 matrix gives six values, in the order in which the matrix
    // stores them.
    const std::size_t count = static_cast<std::size_t>(value.size());
    if (count != _values.size())
    {
        // Added elements are zero only until the loop below copies the real ones.
        _values.resize(count, 0.0);
        // More slices than colours would leave slices without one; the list
        // keeps its extra colours when the count falls.
        const std::size_t minimum =
            std::min<std::size_t>(count, std::numeric_limits<std::uint32_t>::max());
        _colors.setSizeRange(static_cast<std::uint32_t>(minimum),
                             std::numeric_limits<std::uint32_t>::max());
        updateViews(ValuesChanged);
    }
    const double* elements = value.data();
    for (std::size_t i = 0; i < count; ++i)
    {
        // Compared before it is overwritten. A NaN is unequal to itself, so a matrix that holds
        // one asks for an update whenever it arrives.
        if (elements[i] != _values[i])
            updateViews(ValuesChanged);
        _values[i] = elements[i];
    }
}

WidgetPanelView* PieChartPanel::createWidgetView()
{
    return new PieChartWidgetPanelView(this);
}

void PieChartPanel::onAutoColorsChanged()
{
    _colors.setIsWritable(!_autoColors.get());
    onPropertyChanged();
}

// Since no values are left, the next matrix that is not empty differs in count and is shown even
// if it repeats the old one.
void PieChartPanel::onClear()
{
    clearInputs();
    _values.clear();
    updateViews(ValuesChanged);
}

} // namespace Bench
