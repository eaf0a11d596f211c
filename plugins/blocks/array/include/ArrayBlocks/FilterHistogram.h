// Histogram of a column vector "in" in "nbins" bins between a lower and an
// upper bound, each taken from "min" or "max" when a value arrived there in
// the same pass, else from the data. A value counts in the bin of the nearest
// bin centre; values off the bins (the upper bound among them) and NaN are
// not counted. Equal bounds give the 1 x 1 count of rows.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/ValueProperty.h"

namespace ArrayBlocks
{

class FilterHistogram : public Weft::Core::Filter
{
public:
    explicit FilterHistogram(const std::string& name);
    WEFT_BLOCK_TYPE(FilterHistogram)

    void processData() override;

    // counts (bins x 1) of the values of x between lo and hi; a negative
    // number of bins counts as none.
    static void count(const CvxMatrixXd& x, double lo, double hi, int bins, CvxMatrixXd& counts);

private:
    Weft::Core::InputPin<CvxMatrixXd> _in;
    Weft::Core::InputPin<CvxMatrixXd> _min;
    Weft::Core::InputPin<CvxMatrixXd> _max;
    Weft::Core::OutputPin<CvxMatrixXd> _out;
    Weft::Core::ValueProperty<int> _bins;
};

} // namespace ArrayBlocks
