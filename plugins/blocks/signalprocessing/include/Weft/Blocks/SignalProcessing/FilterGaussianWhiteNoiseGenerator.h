// A source of one noise value per pass, stamped with the engine clock: an
// affine image of one uniform 15-bit draw, scaled by "Precision" (uniform,
// not Gaussian, in spite of the name). Each block draws from a generator of
// its own, seeded from the system's entropy source.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/RangeProperty.h"

#include <random>
#include <string>

namespace Weft
{
namespace Blocks
{

class FilterGaussianWhiteNoiseGenerator : public Core::Filter
{
public:
    explicit FilterGaussianWhiteNoiseGenerator(const std::string& name);

    WEFT_BLOCK_TYPE(FilterGaussianWhiteNoiseGenerator)
    void processData() override;

private:
    // The callback of "Precision", run with the flow paused.
    void onPrecisionChanged() { _recompute = true; }

    Core::OutputPin<CvxMatrixXd> _out;
    Core::RangeProperty<int> _precision;
    bool _recompute = true;
    double _scale = 0.0;
    double _reciprocal = 0.0;
    std::mt19937 _random;
    std::uniform_int_distribution<int> _draw{0, 32767};
};

} // namespace Blocks
} // namespace Weft
