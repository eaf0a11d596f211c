#include "Weft/Blocks/Generators.h"

#include <cmath>

namespace Weft
{
namespace Blocks
{

using Callback = Core::AbstractProperty::ChangeCallback;

GeneratorBlock::GeneratorBlock(const std::string& name, const char* output)
    : Filter(name, true), _out(output, this)
{
}

void GeneratorBlock::processData()
{
    _out.data() = _published;
    _out.flush();
}

FilterBooleanGenerator::FilterBooleanGenerator(const std::string& name)
    : GeneratorBlock(name, "out"), _value("value", &properties())
{
    _value.set(true);
    onValue();
    _value.setCallback(Callback(this, &FilterBooleanGenerator::onValue));
}

FilterConstantGenerator::FilterConstantGenerator(const std::string& name)
    : GeneratorBlock(name, "out"), _value("value", &properties())
{
    _value.set(1.0);
    onValue();
    _value.setCallback(Callback(this, &FilterConstantGenerator::onValue));
}

FilterArrayGenerator::FilterArrayGenerator(const std::string& name)
    : GeneratorBlock(name, "array"), _array("array", &properties())
{
    _array.set(CvxMatrixXd::Constant(1, 1, 1.0));
    onArray();
    _array.setCallback(Callback(this, &FilterArrayGenerator::onArray));
}

LineBlock::LineBlock(const std::string& name)
    : Filter(name, true), _out("array", this), _start("start", &properties()),
      _end("end", &properties())
{
    _start.set(0.0);
    _end.set(1.0);
}

void LineBlock::processData()
{
    const double a = _start.get();
    const double b = _end.get();
    const double t = third();
    if (!_cached || a != _cacheA || b != _cacheB || t != _cacheThird)
    {
        if (!compute(a, b, t, _out.data()))
            return;
        _cached = true;
        _cacheA = a;
        _cacheB = b;
        _cacheThird = t;
    }
    _out.flush();
}

FilterLineSpace::FilterLineSpace(const std::string& name)
    : LineBlock(name), _size("size", &properties())
{
    _size.setMinimum(1);
    _size.setMaximum(200000);
    _size.setStep(1);
    _size.set(1);
}

bool FilterLineSpace::compute(double a, double b, double size, CvxMatrixXd& row)
{
    const Eigen::Index n = static_cast<Eigen::Index>(size);
    row.resize(1, n);
    if (n == 1)
    {
        row(0, 0) = a;
        return true;
    }
    const double quotient = (b - a) / static_cast<double>(n - 1);
    for (Eigen::Index i = 0; i < n; ++i)
        row(0, i) = a + static_cast<double>(i) * quotient;
    return true;
}

FilterLineStep::FilterLineStep(const std::string& name)
    : LineBlock(name), _step("step", &properties())
{
    _step.set(1.0);
}

bool FilterLineStep::compute(double a, double b, double step, CvxMatrixXd& row)
{
    if (step == 0.0 || (a < b && step <= 0.0) || (a > b && step >= 0.0))
        return false;
    // Counted in double: a tiny step would overflow an int and make an endless row.
    const double steps = std::trunc((b - a) / step);
    if (!std::isfinite(steps) || steps + 1.0 > sMaxElements)
        return false;
    const Eigen::Index m = static_cast<Eigen::Index>(steps);
    row.resize(1, m + 1);
    for (Eigen::Index i = 0; i <= m; ++i)
        row(0, i) = a + static_cast<double>(i) * step;
    return true;
}

} // namespace Blocks
} // namespace Weft
