/*
 * Implements small flow blocks that gate, choose or supply matrix values from a condition or from
 * whether an input has something new. Conditions pass through one shared reader that accepts a
 * single element and logs anything else. A block first asks its inputs for a value, returns
 * without sending when its requirement is not met, and otherwise fills its output and flushes it.
 * Forwarded values keep their input's time stamp, while values taken from a property or computed
 * here are flushed without one.
 */
#include "Weft/Blocks/Flow/EmbeddableGates.h"

#include "Weft/Core/Weft.h"

#include <limits>

namespace Weft
{
namespace Blocks
{

namespace
{

enum class Condition
{
    Invalid,
    False,
    True
};

// Logs an invalid condition at the block's address.
Condition readCondition(const Core::Filter& block, const CvxMatrixXd& value)
{
    // An empty matrix is rejected too, so element (0,0) exists by the time it is read below.
    if (value.size() != 1)
    {
        Core::Weft::log().error() << static_cast<const void*>(&block) << "wrong condition data";
        return Condition::Invalid;
    }
    // Any nonzero number counts as true, negatives included, and so does NaN, because it compares
    // unequal to zero.
    return value(0, 0) != 0.0 ? Condition::True : Condition::False;
}

CvxMatrixXd scalar(double value)
{
    return CvxMatrixXd::Constant(1, 1, value);
}

} // namespace

EmbeddableGate::EmbeddableGate(const std::string& name, const char* condition, bool passWhen)
    : Filter(name, true), _cond(condition, this), _data("data", this), _out("data", this),
      _passWhen(passWhen)
{
}

void EmbeddableGate::processData()
{
    if (!_cond.updateData())
        return;
    const Condition condition = readCondition(*this, _cond.data(true));
    // With _passWhen false, a condition of 0 gives false != false, so the data goes on; a
    // condition of 3 gives true != false and ends the pass. The data input has not been asked yet,
    // so a closed gate leaves it alone.
    if (condition == Condition::Invalid || (condition == Condition::True) != _passWhen)
        return;
    if (!_data.updateData())
        return;
    const double when = _data.getWhen();
    _out.data() = _data.data(true);
    _out.flush(when);
}

BlockIf::BlockIf(const std::string& name) : EmbeddableGate(name, "cond", true) {}

BlockElse::BlockElse(const std::string& name) : EmbeddableGate(name, "!cond", false) {}

BlockSwitch::BlockSwitch(const std::string& name)
    : Filter(name, true), _cond("cond", this), _true("true", this), _false("false", this),
      _out("data", this)
{
}

void BlockSwitch::processData()
{
    if (!_cond.forceUpdateNewData())
        return;
    const Condition condition = readCondition(*this, _cond.data(true));
    if (condition == Condition::Invalid)
        return;
    // Only the chosen branch is asked for a value. The condition is already consumed here, so if
    // that branch has nothing new, this condition produces no output.
    Core::InputPin<CvxMatrixXd>& branch = condition == Condition::True ? _true : _false;
    if (!branch.forceUpdateNewData())
        return;
    const double when = branch.getWhen();
    _out.data() = branch.data(true);
    _out.flush(when);
}

BlockValue::BlockValue(const std::string& name)
    : Filter(name, true), _out("data", this), _value("value", &properties())
{
    _value.set(scalar(0.0));
}

void BlockValue::processData()
{
    _out.data() = _value.get();
    _out.flush();
}

BlockValueIfTrue::BlockValueIfTrue(const std::string& name)
    : Filter(name, true), _cond("cond", this), _out("value", this), _value("value", &properties())
{
    _value.set(scalar(1.0));
}

void BlockValueIfTrue::processData()
{
    if (!_cond.forceUpdateNewData())
        return;
    // An invalid condition ends the pass just as a false one does.
    if (readCondition(*this, _cond.data(true)) != Condition::True)
        return;
    _out.data() = _value.get();
    _out.flush();
}

BlockValueIfExist::BlockValueIfExist(const std::string& name)
    : Filter(name, true), _cond("cond", this), _out("value", this), _value("value", &properties())
{
    _cond.setIsBlocking(false);
    _value.set(scalar(1.0));
}

void BlockValueIfExist::processData()
{
    // The condition only has to arrive; it stays unconsumed.
    if (!_cond.forceUpdateNewData())
        return;
    _out.data() = _value.get();
    _out.flush();
}

BlockExist::BlockExist(const std::string& name)
    : Filter(name, true), _data("data", this), _out("value", this)
{
    _data.setIsBlocking(false);
    // Gives the output its 1x1 shape, which processData relies on when it writes element (0,0) in
    // place.
    _out.data() = scalar(0.0);
}

void BlockExist::processData()
{
    _out.data()(0, 0) = _data.forceUpdateNewData() ? 1.0 : 0.0;
    _out.flush();
}

BlockForceValueIfEmpty::BlockForceValueIfEmpty(const std::string& name)
    : Filter(name, true), _data("data", this), _out("data", this), _value("value", &properties())
{
    _value.set(scalar(0.0));
}

void BlockForceValueIfEmpty::processData()
{
    // One copy serves both the fallback and the shape check, so a pass works with a single value
    // throughout.
    const CvxMatrixXd value = _value.get();
    if (!_data.forceUpdateNewData())
    {
        _out.data() = value;
        _out.flush();
        return;
    }
    const double when = _data.getWhen();
    const CvxMatrixXd& data = _data.data(true);
    // The property's shape is also the shape required of the input: with the default 1x1 value, a
    // 2x3 input is logged and dropped, and the fallback is not sent in its place.
    if (data.rows() != value.rows() || data.cols() != value.cols())
    {
        Core::Weft::log().error() << static_cast<const void*>(this)
                                  << "incoherent dimensions between value parameter and data input";
        return;
    }
    _out.data() = data;
    _out.flush(when);
}

BlockJoin::BlockJoin(const std::string& name)
    : Filter(name, true), _out("data", this), _count("count", &properties()),
      _inputs(*this, "data#", 0)
{
    // The first inputs are built by the callback before the range is narrowed.
    _count.setMinimum(-std::numeric_limits<int>::max());
    _count.setMaximum(std::numeric_limits<int>::max());
    // Must be installed before the set below, whose change call creates the first two inputs.
    _count.setCallback(Core::AbstractProperty::ChangeCallback(this, &BlockJoin::onCount));
    _count.set(2);
    _count.setMinimum(2);
    _count.setMaximum(10);
    _count.setStep(0);
}

void BlockJoin::onCount()
{
    const int count = _count.get();
    // The widened range lets negative counts through; casting -1 directly would ask for an
    // enormous number of pins, so they become 0.
    _inputs.resize(count > 0 ? static_cast<std::size_t>(count) : 0u,
                   [](Core::InputPin<CvxMatrixXd>& pin) { pin.setIsBlocking(false); });
}

void BlockJoin::processData()
{
    const std::size_t selected = _inputs.takeFirstNew(false);
    // An index equal to the size means no input had a new value; with no inputs at all, 0 equals 0
    // and the pass also ends before indexing.
    if (selected == _inputs.size())
        return;
    Core::InputPin<CvxMatrixXd>& in = _inputs[selected];
    const double when = in.getWhen();
    _out.data() = in.data(true);
    _out.flush(when);
}

} // namespace Blocks
} // namespace Weft
