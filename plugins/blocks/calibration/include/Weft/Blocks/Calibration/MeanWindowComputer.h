// The mean of the last N values added, over a ring of N slots.
#pragma once

#include <vector>

namespace Weft
{
namespace Blocks
{

class MeanWindowComputer
{
public:
    MeanWindowComputer();
    virtual ~MeanWindowComputer() = default;

    // Forgets every value.
    void setWindowSize(int size);
    void addValue(double value);
    // 0 before the first value.
    double getMean() const;

private:
    int _size = 1;
    int _count = 0;
    std::vector<double> _values;
    int _position = 0;
    double _sum = 0.0;
};

} // namespace Blocks
} // namespace Weft
