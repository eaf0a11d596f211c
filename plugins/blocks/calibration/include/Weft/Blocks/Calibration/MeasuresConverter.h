// Converters of three-axis measures by a gain and an offset, and the one that
// calibrates raw samples: out = gain (in - offset).
#pragma once

namespace Weft
{
namespace Blocks
{

class MeasuresConverter
{
public:
    virtual ~MeasuresConverter() = default;
    // in and out may be the same array.
    virtual void convert(const double in[3], double out[3]) const = 0;
    // Nine elements, row by row.
    virtual void setGain(const double gain[9]) = 0;
    virtual void setOffset(const double offset[3]) = 0;

protected:
    double _gain[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    double _offset[3] = {0, 0, 0};
};

class RawToCalibratedConverter : public MeasuresConverter
{
public:
    void convert(const double in[3], double out[3]) const override;
    void setGain(const double gain[9]) override;
    void setOffset(const double offset[3]) override;
};

} // namespace Blocks
} // namespace Weft
