// Real forward discrete Fourier transform in double precision, of any length,
// unnormalised, in place, with its result in half-complex order:
// X0, Re X1, Im X1, ..., and Re X(n/2) last when n is even. The tables are
// prepared once per length.
#pragma once

#include <memory>

namespace Weft
{
namespace Blocks
{

class FFTPack
{
public:
    FFTPack() = default;
    virtual ~FFTPack();
    FFTPack(const FFTPack&) = delete;
    FFTPack& operator=(const FFTPack&) = delete;

    // Prepares the tables for length n >= 1; nothing when n is the current
    // length.
    void init(int n);
    // Transforms data[0 .. n-1] in place, n being the length of the last init.
    void forward(double* data);

    int getSize() const { return _size; }
    // n, the number of factors, then the factors in the order the stages use.
    const int* getFactors() const { return _factors.get(); }
    // Scratch (n values), then the twiddle table.
    const double* getWork() const { return _work.get(); }

private:
    std::unique_ptr<int[]> _factors;
    std::unique_ptr<double[]> _work;
    int _size = 0;
};

} // namespace Blocks
} // namespace Weft
