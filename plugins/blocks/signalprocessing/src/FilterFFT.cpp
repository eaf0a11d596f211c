#include "Weft/Blocks/SignalProcessing/FilterFFT.h"

namespace Weft
{
namespace Blocks
{

FilterFFT::FilterFFT(const std::string& name)
    : Filter(name, true), _pause("Pause", &properties()), _out("out", this), _in("in", this)
{
    _pause.set(true);
}

void FilterFFT::processData()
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
    _work = value;
    _fft.transform(_work, n);
    ColumnFft::amplitudeSpectrum(_work, n, _out.data());
    _out.flush(when);
}

} // namespace Blocks
} // namespace Weft
