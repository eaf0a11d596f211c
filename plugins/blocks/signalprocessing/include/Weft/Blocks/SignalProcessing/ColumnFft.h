// The pass of the double-precision spectrum blocks: transforms the columns of
// the input with FFTPack and reads their amplitude spectra. Every column is a
// signal of its own; the tables and the scratch column are kept from pass to
// pass.
#pragma once

#include "Weft/Blocks/SignalProcessing/FFTPack.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/ValueProperty.h"

#include <vector>

namespace Weft
{
namespace Blocks
{

class ColumnFft
{
public:
    // The rows a matrix of rows rows is transformed over: even, and 0 when
    // fewer than 2.
    static int transformLength(Eigen::Index rows);

    // Unless paused (then the input is left waiting), takes the input's new
    // value, copies it into work and transforms it, and fills spectrum; false
    // when there is nothing to send (paused, no value, fewer than 2 rows).
    // when receives the input's time.
    bool transformNext(const Core::ValueProperty<bool>& pause, Core::InputPin<CvxMatrixXd>& in,
                       CvxMatrixXd& work, CvxMatrixXd& spectrum, double& when);

    // Transforms the first n rows of every column of values in place (half-
    // complex order down each column); rows beyond n keep their values.
    void transform(CvxMatrixXd& values, int n);
    // spectrum becomes (n / 2) x columns: the amplitude spectra of the
    // transformed columns.
    static void amplitudeSpectrum(const CvxMatrixXd& transformed, int n, CvxMatrixXd& spectrum);

private:
    FFTPack _fft;
    std::vector<double> _column;
};

} // namespace Blocks
} // namespace Weft
