#include "Weft/Blocks/SignalProcessing/FilterFastFourierTransform.h"

namespace Weft
{
namespace Blocks
{

FilterFastFourierTransform::FilterFastFourierTransform(const std::string& name)
    : Filter(name, true), _pause("Pause", &properties()), _fftOut("fft", this),
      _powerSpectrum("powerSpectrum", this), _in("in", this)
{
    _pause.set(false);
}

void FilterFastFourierTransform::processData()
{
    if (_pause.get())
        return;
    if (!_in.updateData())
        return;
    const double when = _in.getWhen();
    const CvxMatrixXd& value = _in.data(true);
    const int n = ColumnFft::transformLength(value.rows());
    if (n == 0)
        return;
    CvxMatrixXd& work = _fftOut.data();
    work = value;
    _fft.transform(work, n);
    ColumnFft::amplitudeSpectrum(work, n, _powerSpectrum.data());
    _fftOut.flush(when);
    _powerSpectrum.flush(when);
}

} // namespace Blocks
} // namespace Weft
