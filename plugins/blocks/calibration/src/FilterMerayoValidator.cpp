/*
 * Lets a gain and offset pair through only if the validator accepts it. The four flags go out for
 * each well-shaped pair, accepted or not, so a refusal can be seen downstream. An accepted pair is
 * published as it came, together with its first gain element and the gain divided by that element.
 * Everything carries the time of the gain.
 */
#include "Weft/Blocks/Calibration/FilterMerayoValidator.h"

#include "Weft/Blocks/PropertyRange.h"

namespace Weft
{
namespace Blocks
{

FilterMerayoValidator::FilterMerayoValidator(const std::string& name)
    : Filter(name, true), _gainIn("Gain", this), _offsetIn("Offset", this), _gain("Gain", this),
      _normalizedGain("NormalizedGain", this), _scalarGain("ScalarGain", this),
      _offset("Offset", this), _flags("Flags", this),
      _typicalGainValue("TypicalGainValue", &properties()), _gainPlage("GainPlage", &properties()),
      _typicaldGainValue("TypicaldGainValue", &properties()),
      _typicaldOffsetValue("TypicaldOffsetValue", &properties()),
      _typicaldCrossAxisValue("TypicaldCrossAxisValue", &properties()),
      _useNormalizedGain("UseNormalizedGain", &properties())
{
    // The gain outputs read as identity until a first pair is accepted.
    _gain.data().setIdentity(3, 3);
    _normalizedGain.data().setIdentity(3, 3);
    _scalarGain.data().setZero(1, 1);
    _offset.data().setZero(3, 1);
    _flags.data().setZero(1, 4);
    setRange(_typicalGainValue, 0.0, 1.0, 1e-9, 0.005);
    setRange(_gainPlage, 0.0, 1.0, 1e-9, 0.002);
    setRange(_typicaldGainValue, 0.0, 10.0, 1e-9, 0.2);
    setRange(_typicaldOffsetValue, 0.0, 10.0, 1e-9, 1.0);
    setRange(_typicaldCrossAxisValue, 0.0, 1.0, 1e-9, 0.00001);
    _useNormalizedGain.set(true);
    configure();
}

// Hands the current properties to the validator. processData calls it before each validation, so
// an edit counts from the next pair.
void FilterMerayoValidator::configure()
{
    _validator.configure(_typicalGainValue.get(), _gainPlage.get(), _typicaldGainValue.get(),
                         _typicaldOffsetValue.get(), _typicaldCrossAxisValue.get(),
                         _useNormalizedGain.get());
}

void FilterMerayoValidator::processData()
{
    // A gain waits on its pin for its offset, so pairs keep arrival order.
    if (!_gainIn.updateData() || !_offsetIn.updateData())
        return;
    const CvxMatrixXd& gain = _gainIn.data(true);
    const CvxMatrixXd& offset = _offsetIn.data(true);
    const double time = _gainIn.getWhen();
    // Both pins have been read by now, so a pair of the wrong shape is dropped whole and sends no
    // flags.
    if (gain.rows() != 3 || gain.cols() != 3 || offset.rows() != 3 || offset.cols() != 1)
        return;
    configure();
    const bool valid = _validator.validate(gain, offset);
    bool flags[4];
    _validator.getFlags(flags);
    for (int i = 0; i < 4; ++i)
        _flags.data()(0, i) = flags[i] ? 1.0 : 0.0;
    _flags.flush(time);
    // A refused pair never reaches the outputs: readers of this flow hold
    // pointers to their values.
    if (!valid)
        return;
    // All four values are written before the first flush, so a reader reached by it finds a
    // matching set.
    _offset.data() = offset;
    _gain.data() = gain;
    _scalarGain.data()(0, 0) = gain(0, 0);
    // Makes element (0,0) one: with 0.005 there, an element of 0.006 becomes 1.2.
    _normalizedGain.data() = gain * (1.0 / gain(0, 0));
    _offset.flush(time);
    _gain.flush(time);
    _scalarGain.flush(time);
    _normalizedGain.flush(time);
}

} // namespace Blocks
} // namespace Weft
