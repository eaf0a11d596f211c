// Source blocks that publish a value set by a property in every pass.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/RangeProperty.h"

namespace Weft
{
namespace Blocks
{

// Sends its published value with the pass's time; the value is kept apart
// from the output so a reaction between passes never changes a value sent.
class GeneratorBlock : public Core::Filter
{
public:
    void processData() override;

protected:
    GeneratorBlock(const std::string& name, const char* output);

    CvxMatrixXd _published;

private:
    Core::OutputPin<CvxMatrixXd> _out;
};

class FilterBooleanGenerator : public GeneratorBlock
{
public:
    WEFT_BLOCK_TYPE(FilterBooleanGenerator)
    explicit FilterBooleanGenerator(const std::string& name);

private:
    void onValue() { _published.setConstant(1, 1, _value.get() ? 1.0 : 0.0); }
    Core::ValueProperty<bool> _value;
};

class FilterConstantGenerator : public GeneratorBlock
{
public:
    WEFT_BLOCK_TYPE(FilterConstantGenerator)
    explicit FilterConstantGenerator(const std::string& name);

private:
    void onValue() { _published.setConstant(1, 1, _value.get()); }
    Core::ValueProperty<double> _value;
};

class FilterArrayGenerator : public GeneratorBlock
{
public:
    WEFT_BLOCK_TYPE(FilterArrayGenerator)
    explicit FilterArrayGenerator(const std::string& name);

private:
    void onArray() { _published = _array.get(); }
    Core::ValueProperty<CvxMatrixXd> _array;
};

// A row from "start" towards "end", recomputed only when a property changed.
class LineBlock : public Core::Filter
{
public:
    void processData() override;

protected:
    explicit LineBlock(const std::string& name);

    // Writes the row for a, b and the third property into `row`, or returns
    // false, leaving it alone, when nothing is to be sent.
    virtual bool compute(double a, double b, double third, CvxMatrixXd& row) = 0;

private:
    virtual double third() const = 0;

    Core::OutputPin<CvxMatrixXd> _out;
    Core::ValueProperty<double> _start;
    Core::ValueProperty<double> _end;

    // What the row sent was computed from; nothing before the first row, so
    // the first pass computes whatever the properties hold.
    bool _cached = false;
    double _cacheA = 0.0;
    double _cacheB = 0.0;
    double _cacheThird = 0.0;
};

class FilterLineSpace : public LineBlock
{
public:
    WEFT_BLOCK_TYPE(FilterLineSpace)
    explicit FilterLineSpace(const std::string& name);

private:
    bool compute(double a, double b, double size, CvxMatrixXd& row) override;
    double third() const override { return _size.get(); }
    Core::RangeProperty<int> _size;
};

class FilterLineStep : public LineBlock
{
public:
    WEFT_BLOCK_TYPE(FilterLineStep)
    explicit FilterLineStep(const std::string& name);

    // The longest row sent, as long as the longest line space.
    static constexpr double sMaxElements = 200000.0;

private:
    bool compute(double a, double b, double step, CvxMatrixXd& row) override;
    double third() const override { return _step.get(); }
    Core::ValueProperty<double> _step;
};

} // namespace Blocks
} // namespace Weft
