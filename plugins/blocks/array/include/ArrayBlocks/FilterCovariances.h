// Covariance and correlation of the columns of an array that holds one sample
// per row, and the covariance of the paired elements of two arrays. Every
// covariance is summed around the means.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"

namespace ArrayBlocks
{

// "in" to "out" (K x K for K columns).
class FilterColumnCovariance : public Weft::Core::Filter
{
public:
    enum class Kind
    {
        Population,  // normalised by N; one row gives zeros
        Sample,      // normalised by N - 1; needs two rows
        Correlation, // the sample covariance over the product of the deviations
    };

    FilterColumnCovariance(const std::string& name, Kind kind);

    void processData() final;

private:
    Kind _kind;
    Weft::Core::InputPin<CvxMatrixXd> _in;
    Weft::Core::OutputPin<CvxMatrixXd> _out;
};

class FilterCovarianceMatrix : public FilterColumnCovariance
{
public:
    explicit FilterCovarianceMatrix(const std::string& name);
    WEFT_BLOCK_TYPE(FilterCovarianceMatrix)
};

class FilterSampleCovariance : public FilterColumnCovariance
{
public:
    explicit FilterSampleCovariance(const std::string& name);
    WEFT_BLOCK_TYPE(FilterSampleCovariance)
};

class FilterCorrelation : public FilterColumnCovariance
{
public:
    explicit FilterCorrelation(const std::string& name);
    WEFT_BLOCK_TYPE(FilterCorrelation)
};

// "arrayA" and "arrayB" to "covariance" (1 x 1): the population covariance of
// the elements paired by storage position. A waits for B; arrays of different
// element counts give nothing.
class FilterCovariance : public Weft::Core::Filter
{
public:
    explicit FilterCovariance(const std::string& name);
    WEFT_BLOCK_TYPE(FilterCovariance)

    void processData() override;

private:
    Weft::Core::InputPin<CvxMatrixXd> _a;
    Weft::Core::InputPin<CvxMatrixXd> _b;
    Weft::Core::OutputPin<CvxMatrixXd> _covariance;
};

} // namespace ArrayBlocks
