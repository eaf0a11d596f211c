// Compares two arrays as a whole and outputs [1] or [0]: equal when the shapes
// agree and the squared norm of the difference is within precision² times the
// smaller squared norm (precision 0: exactly equal). Outputs for every pair,
// empty arrays included.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/ValueProperty.h"

namespace ArrayBlocks
{

class FilterArrayCompare : public Weft::Core::Filter
{
public:
    explicit FilterArrayCompare(const std::string& name);

    void processData() override;

    static bool isApprox(const CvxMatrixXd& p, const CvxMatrixXd& q, double precision);

protected:
    virtual double getPrecision() const = 0;

private:
    Weft::Core::InputPin<CvxMatrixXd> _comparing;
    Weft::Core::InputPin<CvxMatrixXd> _compared;
    Weft::Core::OutputPin<CvxMatrixXd> _output;
};

class FilterArrayEqual : public FilterArrayCompare
{
public:
    explicit FilterArrayEqual(const std::string& name);
    WEFT_BLOCK_TYPE(FilterArrayEqual)

protected:
    double getPrecision() const override { return 0.0; }
};

class FilterArrayIsApprox : public FilterArrayCompare
{
public:
    explicit FilterArrayIsApprox(const std::string& name);
    WEFT_BLOCK_TYPE(FilterArrayIsApprox)

protected:
    double getPrecision() const override { return _precision.get(); }

private:
    Weft::Core::ValueProperty<double> _precision;
};

} // namespace ArrayBlocks
