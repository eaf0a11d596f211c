#include "Weft/Blocks/SignalProcessing/FFTPack.h"

#include "RealFftKernel.h"

#include <Poco/Bugcheck.h>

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
    RealFft::factorize(n, _factors.get());
    RealFft::fillTwiddles(n, _work.get() + n, _factors.get(), RealFft::fullTurn<double>);
}

void FFTPack::forward(double* data)
{
    poco_check_ptr(_work.get());
    RealFft::forward(_size, data, _work.get(), _work.get() + _size, _factors.get(), RealFft::fullTurn<double>);
}

} // namespace Blocks
} // namespace Weft
