// The embeddable array-shaping blocks: stateless, short pin names, computing
// on the double matrices of their pins. A refused input is logged and gives no
// output; what they send carries the (first) input's time.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/RangeProperty.h"

#include <string>

namespace Weft
{
namespace Blocks
{

// One input "data" to one 1 x 1 output "data": a count of the input's.
class EmbeddableCountBlock : public Core::Filter
{
public:
    void processData() final;

protected:
    explicit EmbeddableCountBlock(const std::string& name);
    virtual double count(const CvxMatrixXd& value) const = 0;

private:
    Core::InputPin<CvxMatrixXd> _in;
    Core::OutputPin<CvxMatrixXd> _out;
};

// r x c elements.
class BlockSize : public EmbeddableCountBlock
{
public:
    WEFT_BLOCK_TYPE(BlockSize)
    explicit BlockSize(const std::string& name);

private:
    double count(const CvxMatrixXd& value) const override;
};

class BlockRows : public EmbeddableCountBlock
{
public:
    WEFT_BLOCK_TYPE(BlockRows)
    explicit BlockRows(const std::string& name);

private:
    double count(const CvxMatrixXd& value) const override;
};

class BlockCols : public EmbeddableCountBlock
{
public:
    WEFT_BLOCK_TYPE(BlockCols)
    explicit BlockCols(const std::string& name);

private:
    double count(const CvxMatrixXd& value) const override;
};

// A copy of the input, of any size.
class BlockIdentity : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(BlockIdentity)
    explicit BlockIdentity(const std::string& name);
    void processData() override;

private:
    Core::InputPin<CvxMatrixXd> _in;
    Core::OutputPin<CvxMatrixXd> _out;
};

// "count" consecutive columns (or rows) from "index" on.
class EmbeddableSliceBlock : public Core::Filter
{
public:
    void processData() final;

protected:
    EmbeddableSliceBlock(const std::string& name, bool columns);

private:
    Core::OutputPin<CvxMatrixXd> _out;
    Core::InputPin<CvxMatrixXd> _in;
    Core::RangeProperty<int> _index;
    Core::RangeProperty<int> _count;
    const bool _columns;
};

class BlockColSlice : public EmbeddableSliceBlock
{
public:
    WEFT_BLOCK_TYPE(BlockColSlice)
    explicit BlockColSlice(const std::string& name);
};

class BlockRowSlice : public EmbeddableSliceBlock
{
public:
    WEFT_BLOCK_TYPE(BlockRowSlice)
    explicit BlockRowSlice(const std::string& name);
};

// "data1" beside (or above) "data2", both taken in the same pass. A lone
// "data1" value is dropped; a lone "data2" value waits in its buffer.
class EmbeddableConcatBlock : public Core::Filter
{
public:
    void processData() final;

protected:
    EmbeddableConcatBlock(const std::string& name, bool horizontal);

private:
    Core::OutputPin<CvxMatrixXd> _out;
    Core::InputPin<CvxMatrixXd> _data1;
    Core::InputPin<CvxMatrixXd> _data2;
    const bool _horizontal;
};

class BlockHConcat : public EmbeddableConcatBlock
{
public:
    WEFT_BLOCK_TYPE(BlockHConcat)
    explicit BlockHConcat(const std::string& name);
};

class BlockVConcat : public EmbeddableConcatBlock
{
public:
    WEFT_BLOCK_TYPE(BlockVConcat)
    explicit BlockVConcat(const std::string& name);
};

// The input's elements in row-major order as a "rows" x "cols" matrix.
class BlockReshape : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(BlockReshape)
    explicit BlockReshape(const std::string& name);
    void processData() override;

private:
    Core::InputPin<CvxMatrixXd> _in;
    Core::OutputPin<CvxMatrixXd> _out;
    Core::RangeProperty<int> _rows;
    Core::RangeProperty<int> _cols;
};

} // namespace Blocks
} // namespace Weft
