#include "Weft/Blocks/SignalProcessing/FFTPack.h"

#include <Poco/Bugcheck.h>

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

namespace
{

// floor(log2 n) + 2: room for n, the factor count and at most log2 n factors.
int factorTableSize(int n)
{
    int size = 1;
    for (int rest = n; rest > 0; rest >>= 1)
        ++size;
    return size;
}

} // namespace

FFTPack::~FFTPack() = default;

void FFTPack::init(int n)
{
    poco_assert(n >= 1);
    if (n == _size)
        return;
    _size = n;
    _factors.reset();
    _work.reset();
    _factors.reset(new int[factorTableSize(n)]());
    _work.reset(new double[3 * static_cast<std::size_t>(n) + 15]());
    if (n == 1)
        return;
    vltn_fft_factorize_d(n, _factors.get());
    vltn_fft_twiddles_d(n, _work.get() + n, _factors.get());
}

void FFTPack::forward(double* data)
{
    poco_check_ptr(_work.get());
    vltn_fft_forward_d(_size, data, _work.get(), _work.get() + _size, _factors.get());
}

} // namespace Blocks
} // namespace Weft
