/*
 * Splits sensor records into one matrix per field and builds records back from such matrices. Raw
 * records add a gain and an offset to the fields that calibrated ones have, and templates handle
 * the common part for both. A splitting block sends its outputs with the record's stamp; a
 * building block waits until each input holds a value, checks the element counts and uses the
 * stamp of "in". The period is divided by 1000 on the way out and multiplied by 1000 on the way
 * in.
 */
#include "Weft/Blocks/SensorArrayBlocks.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>

namespace Weft
{
namespace Blocks
{

namespace
{

using Core::InputPin;
using Core::OutputPin;

// Shapes the pin's matrix and copies rows * cols numbers in storage order, so values must point to
// at least that many.
void send(OutputPin<CvxMatrixXd>& pin, const double* values, Eigen::Index rows, Eigen::Index cols,
          double when)
{
    CvxMatrixXd& value = pin.data();
    value.resize(rows, cols);
    std::copy(values, values + rows * cols, value.data());
    pin.flush(when);
}

void sendScalar(OutputPin<CvxMatrixXd>& pin, double x, double when)
{
    // The parameter serves as a one-element array; send copies it before returning, so its address
    // does not outlive the call.
    send(pin, &x, 1, 1, when);
}

// The fields both records share after the sample, in pin order.
template <class Record>
void sendCommonFields(const Record& record, OutputPin<CvxMatrixXd>& period,
                      OutputPin<CvxMatrixXd>& noise, OutputPin<CvxMatrixXd>& lostSamples,
                      double when)
{
    // The floating-point divisor keeps the fraction: a stored 2500 goes out as 2.5.
    sendScalar(period, record.period / 1000.0, when);
    sendScalar(noise, record.noise, when);
    sendScalar(lostSamples, record.lostSamples, when);
}

// True when every input holds a value; values taken so far stay held.
bool allHeld(std::initializer_list<InputPin<CvxMatrixXd>*> inputs)
{
    // The first input without a value ends the check, so the ones after it are not polled in this
    // pass.
    for (InputPin<CvxMatrixXd>* input : inputs)
        if (!input->updateData())
            return false;
    return true;
}

// x truncated toward zero to a 64-bit integer, of which the low 32 bits are
// kept. False for NaN, infinities and values beyond 64 bits, which have no
// such integer.
bool toWrappedCount(double x, std::uint32_t& count)
{
    const double limit = 9223372036854775808.0; // 2^63
    // The negated form also catches NaN, for which both comparisons are false. The lower bound is
    // included and the upper one is not, as in the signed 64-bit range; converting a double
    // outside it would be undefined.
    if (!(x >= -limit && x < limit))
        return false;
    // Going through the signed type gives negative numbers a defined result: -1.5 truncates to -1
    // and becomes 4294967295. Large numbers wrap, so 4294967297 becomes 1.
    count = static_cast<std::uint32_t>(static_cast<std::uint64_t>(static_cast<std::int64_t>(x)));
    return true;
}

// Consumes the common inputs and fills the common fields; false when a count
// of elements or a count field is unusable.
template <class Record>
bool readCommonFields(Record& record, const CvxMatrixXd& value, const CvxMatrixXd& period,
                      const CvxMatrixXd& noise, const CvxMatrixXd& lostSamples)
{
    // Only the number of elements is checked, so a 1 by 3 value serves as well as a 3 by 1.
    if (value.size() != 3 || period.size() != 1 || noise.size() != 1 || lostSamples.size() != 1)
        return false;
    // Working on a copy means a failed conversion leaves the caller's record as it was. The copy
    // also carries along the fields not set here, such as a raw record's gain and offset.
    Record filled = record;
    // A period of 2.5 is stored as 2500; what remains after the decimal point of the product is
    // cut off.
    if (!toWrappedCount(period.data()[0] * 1000.0, filled.period) ||
        !toWrappedCount(lostSamples.data()[0], filled.lostSamples))
        return false;
    std::copy(value.data(), value.data() + 3, filled.value);
    filled.noise = noise.data()[0];
    record = filled;
    return true;
}

} // namespace

FilterRaw3DSensorToArray::FilterRaw3DSensorToArray(const std::string& name)
    : Filter(name, true), _input("in", this), _value("out", this), _gain("gain", this),
      _offset("offset", this), _period("period", this), _noise("noise", this),
      _lostSamples("lostSamples", this)
{
    // The outputs hold zeros of the final shape until the first record arrives.
    _value.data().setZero(3, 1);
    _gain.data().setZero(3, 3);
    _offset.data().setZero(3, 1);
    _period.data().setZero(1, 1);
    _noise.data().setZero(1, 1);
    _lostSamples.data().setZero(1, 1);
}

void FilterRaw3DSensorToArray::processData()
{
    if (!_input.updateData())
        return;
    const double when = _input.getWhen();
    const Raw3DSensor& record = _input.data(true);
    send(_value, record.value, 3, 1, when);
    send(_gain, record.gain, 3, 3, when);
    send(_offset, record.offset, 3, 1, when);
    sendCommonFields(record, _period, _noise, _lostSamples, when);
}

FilterCalibrated3DSensorToArray::FilterCalibrated3DSensorToArray(const std::string& name)
    : Filter(name, true), _input("in", this), _value("out", this), _period("period", this),
      _noise("noise", this), _lostSamples("lostSamples", this)
{
    _value.data().setZero(3, 1);
    _period.data().setZero(1, 1);
    _noise.data().setZero(1, 1);
    _lostSamples.data().setZero(1, 1);
}

void FilterCalibrated3DSensorToArray::processData()
{
    if (!_input.updateData())
        return;
    const double when = _input.getWhen();
    const Calibrated3DSensor& record = _input.data(true);
    send(_value, record.value, 3, 1, when);
    sendCommonFields(record, _period, _noise, _lostSamples, when);
}

FilterArrayToRaw3DSensor::FilterArrayToRaw3DSensor(const std::string& name)
    : Filter(name, true), _output("out", this), _value("in", this), _gain("gain", this),
      _offset("offset", this), _period("period", this), _noise("noise", this),
      _lostSamples("lostSamples", this)
{
}

void FilterArrayToRaw3DSensor::processData()
{
    // No input is read until all six hold a value, so fields that arrive early wait for the rest.
    if (!allHeld({&_value, &_gain, &_offset, &_period, &_noise, &_lostSamples}))
        return;
    const double when = _value.getWhen();
    const CvxMatrixXd& value = _value.data(true);
    const CvxMatrixXd& gain = _gain.data(true);
    const CvxMatrixXd& offset = _offset.data(true);
    const CvxMatrixXd& period = _period.data(true);
    const CvxMatrixXd& noise = _noise.data(true);
    const CvxMatrixXd& lostSamples = _lostSamples.data(true);
    // Tested before the output record is touched, so a gain or offset of the wrong size changes
    // nothing there.
    if (gain.size() != 9 || offset.size() != 3)
        return;
    Raw3DSensor& record = _output.data();
    // Gain and offset are written only after this succeeds; otherwise a rejected set could leave a
    // record mixed from two passes.
    if (!readCommonFields(record, value, period, noise, lostSamples))
        return;
    // Storage order is row by row.
    std::copy(gain.data(), gain.data() + 9, record.gain);
    std::copy(offset.data(), offset.data() + 3, record.offset);
    _output.flush(when);
}

FilterArrayToCalibrated3DSensor::FilterArrayToCalibrated3DSensor(const std::string& name)
    : Filter(name, true), _output("out", this), _value("in", this), _period("period", this),
      _noise("noise", this), _lostSamples("lostSamples", this)
{
}

void FilterArrayToCalibrated3DSensor::processData()
{
    if (!allHeld({&_value, &_period, &_noise, &_lostSamples}))
        return;
    const double when = _value.getWhen();
    const CvxMatrixXd& value = _value.data(true);
    const CvxMatrixXd& period = _period.data(true);
    const CvxMatrixXd& noise = _noise.data(true);
    const CvxMatrixXd& lostSamples = _lostSamples.data(true);
    // The output record can be passed in directly, because it is assigned only on success.
    if (readCommonFields(_output.data(), value, period, noise, lostSamples))
        _output.flush(when);
}

} // namespace Blocks
} // namespace Weft
