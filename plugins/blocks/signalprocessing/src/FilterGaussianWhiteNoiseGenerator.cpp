#include "Weft/Blocks/SignalProcessing/FilterGaussianWhiteNoiseGenerator.h"

#include "Weft/Blocks/PropertyRange.h"

#include <cmath>
#include <cstdint>

namespace Weft
{
namespace Blocks
{

namespace
{

std::mt19937 seededGenerator()
{
    std::random_device entropy;
    std::seed_seq seed{entropy(), entropy(), entropy(), entropy()};
    return std::mt19937(seed);
}

} // namespace

FilterGaussianWhiteNoiseGenerator::FilterGaussianWhiteNoiseGenerator(const std::string& name)
    : Filter(name, true), _out("out", this), _precision("Precision", &properties()),
      _random(seededGenerator())
{
    setRange(_precision, 1, 31, 0, 15);
    _precision.setCallback(Core::AbstractProperty::ChangeCallback(
        this, &FilterGaussianWhiteNoiseGenerator::onPrecisionChanged));
}

void FilterGaussianWhiteNoiseGenerator::processData()
{
    if (_recompute)
    {
        // 2^p - 1 levels, unsigned so that p = 31 does not overflow.
        const std::uint32_t levels = (std::uint32_t{1} << _precision.get()) - 1u;
        _scale = 1.0 + std::floor(levels / 3.0);
        _reciprocal = 1.0 / levels;
        _recompute = false;
    }
    const double r = _draw(_random);
    const double x = 3.0 * _scale * r / 32768.0;
    _out.data() = CvxMatrixXd::Constant(1, 1, (2.0 * x - 3.0 * (_scale - 1.0)) * _reciprocal);
    _out.flush();
}

} // namespace Blocks
} // namespace Weft
