/*
 * Turns each column of a matrix into an amplitude spectrum with a real transform of even length.
 * transformNext takes the next input, copies it to the caller's work matrix, transforms that in
 * place and condenses it into half as many rows. The columns share one plan and one scratch
 * buffer, so an object can serve one call at a time.
 */
#include "Weft/Blocks/SignalProcessing/ColumnFft.h"

#include <math.h>

// The transform's kernel in double precision.
#define VLTN_FFT_REAL double
#define VLTN_FFT_NAME(name) vltn_fft_##name##_d
#define VLTN_FFT_COS cos
#define VLTN_FFT_SIN sin
#define VLTN_FFT_SQRT sqrt
#include "vltn_blocks_fft_kernel.h"

namespace Weft
{
namespace Blocks
{

// An odd last row is left out: 7 rows give 6, while 0 or 1 row gives 0, meaning no transform.
int ColumnFft::transformLength(Eigen::Index rows)
{
    const Eigen::Index even = rows - rows % 2;
    return even < 2 ? 0 : static_cast<int>(even);
}

bool ColumnFft::transformNext(const Core::ValueProperty<bool>& pause,
                              Core::InputPin<CvxMatrixXd>& in, CvxMatrixXd& work,
                              CvxMatrixXd& spectrum, double& when)
{
    if (pause.get())
        return false;
    if (!in.updateData())
        return false;
    when = in.getWhen();
    const CvxMatrixXd& value = in.data(true);
    const int n = transformLength(value.rows());
    if (n == 0)
        return false;
    work = value;
    transform(work, n);
    amplitudeSpectrum(work, n, spectrum);
    return true;
}

void ColumnFft::transform(CvxMatrixXd& values, int n)
{
    _fft.init(n);
    if (values.cols() == 1)
    {
        _fft.forward(values.data());
        return;
    }
    // Storage is row-major, so a column among several is not contiguous and has to go through the
    // scratch buffer.
    _column.resize(n);
    for (Eigen::Index c = 0; c < values.cols(); ++c)
    {
        for (int i = 0; i < n; ++i)
            _column[i] = values(i, c);
        _fft.forward(_column.data());
        for (int i = 0; i < n; ++i)
            values(i, c) = _column[i];
    }
}

void ColumnFft::amplitudeSpectrum(const CvxMatrixXd& transformed, int n, CvxMatrixXd& spectrum)
{
    const Eigen::Index cols = transformed.cols();
    if (spectrum.rows() != n / 2 || spectrum.cols() != cols)
        spectrum.setZero(n / 2, cols);
    // A stride of cols walks down one column in both row-major matrices.
    for (Eigen::Index c = 0; c < cols; ++c)
        vltn_fft_spectrum_d(transformed.data() + c, n, spectrum.data() + c, static_cast<int>(cols),
                            static_cast<int>(cols));
}

} // namespace Blocks
} // namespace Weft
