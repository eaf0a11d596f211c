#include "Weft/Blocks/Concatenate.h"

namespace Weft
{
namespace Blocks
{

ConcatenateBlock::ConcatenateBlock(const std::string& name, const Names& names)
    : Filter(name, true), _concat(names.output, this), _count(names.count, &properties()),
      _mode(names.mode, &properties()), _force(names.force, &properties()),
      _inputs(*this, names.inputPrefix)
{
    using Callback = Core::AbstractProperty::ChangeCallback;
    _count.setMinimum(1);
    _count.setMaximum(names.maxCount);
    _count.setStep(1);
    _count.set(2);
    _count.setCallback(Callback(this, &ConcatenateBlock::onCount));
    _mode.addChoice(names.horizontal);
    _mode.addChoice(names.vertical);
    _mode.set(0);
    _mode.setCallback(Callback(this, &ConcatenateBlock::onMode));
    _force.set(false);
    _inputs.rebuild(2);
}

bool ConcatenateBlock::join(CvxMatrixXd& result, const CvxMatrixXd& value) const
{
    if (value.size() == 0)
        return false;
    if (result.size() == 0)
    {
        result = value;
        return true;
    }
    if (_horizontal ? value.rows() != result.rows() : value.cols() != result.cols())
        return false;
    CvxMatrixXd joined(_horizontal ? result.rows() : result.rows() + value.rows(),
                       _horizontal ? result.cols() + value.cols() : result.cols());
    // Filled block by block: beside the result, or below it.
    joined << result, value;
    result.swap(joined);
    return true;
}

void ConcatenateBlock::processData()
{
    Poco::FastMutex::ScopedLock lock(_inputs.mutex());
    const VariableInputs::Pins& pins = _inputs.usablePins();
    if (pins.empty())
        return;
    const bool force = _force.get();
    // Without force a set is taken only when complete; what came stays held.
    if (!force)
        for (const auto& pin : pins)
            if (!pin->updateData())
                return;

    // A bad value spoils the set, but every value of the set is still taken.
    CvxMatrixXd result;
    bool usable = true;
    for (const auto& pin : pins)
    {
        if (!pin->updateData())
            continue;
        const CvxMatrixXd& value = pin->data(true);
        if (usable)
            usable = join(result, value);
    }
    if (!usable)
        return;
    _concat.data().swap(result);
    _concat.flush(pins.front()->getWhen());
}

FilterMatrixConcatenate::FilterMatrixConcatenate(const std::string& name)
    : ConcatenateBlock(name, {"Concat", "Input#", "Input Nb", 15, "Concat Mode", "Horizontal",
                              "Vertical", "Force Output"})
{
}

FilterConcatenate::FilterConcatenate(const std::string& name)
    : ConcatenateBlock(name, {"concat", "array#", "inputNumber", 20, "concatMode", "horizontal",
                              "vertical", "forceOutput"})
{
}

} // namespace Blocks
} // namespace Weft
