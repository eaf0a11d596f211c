// Bases and templates of the embeddable array blocks: element-wise blocks of
// one array ("in" to "out") and of two arrays ("a" and "b" to "out", with "b"
// broadcast as a number, a row or a column), reductions along rows, columns
// or the whole array, and constant sources ("data"). None has a property.
// Each template only supplies its element operation; the passes are compiled
// once in EmbeddableBlocks.cpp. Leaf classes are declared with
// WEFT_FUNCTOR_BLOCK.
#pragma once

#include "ArrayBlocks/BlockOps.h"
#include "ArrayBlocks/Reductions.h"
#include "Weft/Blocks/FunctorBlocks.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"

#include <string>

namespace ArrayBlocks
{

using MatrixInput = Weft::Core::InputPin<CvxMatrixXd>;
using MatrixOutput = Weft::Core::OutputPin<CvxMatrixXd>;

// The pass of every one-array element-wise block: a new value on "in" is
// mapped element by element into "out", which keeps the input's shape (an
// empty input gives an empty output).
class BlockUnaryPass : public Weft::Core::Filter
{
public:
    void processData() final;

protected:
    explicit BlockUnaryPass(const std::string& name);

    // n elements from x into y.
    virtual void apply(const double* x, double* y, Eigen::Index n) const = 0;

    MatrixInput _in;
    MatrixOutput _out;
};

template <class Operator> class BlockUnaryOp : public BlockUnaryPass
{
public:
    explicit BlockUnaryOp(const std::string& name) : BlockUnaryPass(name) {}

protected:
    void apply(const double* x, double* y, Eigen::Index n) const override
    {
        const Operator op;
        for (Eigen::Index i = 0; i < n; ++i)
            y[i] = op(x[i]);
    }
};

template <class Operator> class BlockUnaryOpFloat : public BlockUnaryOp<Operator>
{
public:
    explicit BlockUnaryOpFloat(const std::string& name) : BlockUnaryOp<Operator>(name) {}
};

// The pass of every two-array element-wise block. A new "a" value is paired
// with a new "b" value of the same pass; "b" may be of A's shape, one number,
// one row as wide as A or one column as tall as A. Other shapes are logged and
// give nothing. The output has A's shape and A's time.
class BlockBinaryPass : public Weft::Core::Filter
{
public:
    void processData() final;

protected:
    explicit BlockBinaryPass(const std::string& name);

    // y(i, j) = op(a(i, j), b[i * bRowStep + j * bColStep]) for rows x cols elements.
    virtual void apply(const double* a, const double* b, Eigen::Index bRowStep,
                       Eigen::Index bColStep, double* y, Eigen::Index rows,
                       Eigen::Index cols) const = 0;

    MatrixInput _a;
    MatrixInput _b;
    MatrixOutput _out;
};

template <class Operator> class BlockBinaryOp : public BlockBinaryPass
{
public:
    explicit BlockBinaryOp(const std::string& name) : BlockBinaryPass(name) {}

protected:
    void apply(const double* a, const double* b, Eigen::Index bRowStep, Eigen::Index bColStep,
               double* y, Eigen::Index rows, Eigen::Index cols) const override
    {
        if (bRowStep == cols && bColStep == 1)
        {
            // Same shapes: one flat expression, a packet at a time where the
            // operator has a packet form.
            using Flat = Eigen::Map<const Eigen::ArrayXd>;
            const Eigen::Index n = rows * cols;
            Eigen::Map<Eigen::ArrayXd>(y, n) =
                Flat(a, n).binaryExpr(Flat(b, n), cvx_binary_std_op<Operator>());
            return;
        }
        const Operator op;
        for (Eigen::Index i = 0; i < rows; ++i)
            for (Eigen::Index j = 0; j < cols; ++j)
                y[i * cols + j] = op(a[i * cols + j], b[i * bRowStep + j * bColStep]);
    }
};

template <class Operator> class BlockBinaryOpFloat : public BlockBinaryOp<Operator>
{
public:
    explicit BlockBinaryOpFloat(const std::string& name) : BlockBinaryOp<Operator>(name) {}
};

// A new value on "in" is replaced by reduce() of it in "out". An input
// without elements has no first element to fold from: it is consumed and
// gives nothing.
class BlockXWiseBinary : public Weft::Core::Filter
{
public:
    explicit BlockXWiseBinary(const std::string& name);

    void processData() final;

    // x is not empty.
    virtual CvxMatrixXd reduce(const CvxMatrixXd& x) const = 0;

protected:
    MatrixInput _in;
    MatrixOutput _out;
};

// m x 1: each row folded from left to right.
template <class Operator> class BlockRowWiseBinary : public BlockXWiseBinary
{
public:
    explicit BlockRowWiseBinary(const std::string& name) : BlockXWiseBinary(name) {}

    CvxMatrixXd reduce(const CvxMatrixXd& x) const override { return foldRows<Operator>(x); }
};

// 1 x n: each column folded from top to bottom.
template <class Operator> class BlockColWiseBinary : public BlockXWiseBinary
{
public:
    explicit BlockColWiseBinary(const std::string& name) : BlockXWiseBinary(name) {}

    CvxMatrixXd reduce(const CvxMatrixXd& x) const override { return foldCols<Operator>(x); }
};

// 1 x 1: all elements folded in storage order.
template <class Operator> class BlockArrayWiseBinary : public BlockXWiseBinary
{
public:
    explicit BlockArrayWiseBinary(const std::string& name) : BlockXWiseBinary(name) {}

    CvxMatrixXd reduce(const CvxMatrixXd& x) const override
    {
        return CvxMatrixXd::Constant(1, 1, foldAll<Operator>(x));
    }
};

// Outputs its 1 x 1 constant on "data" in every pass, with the current time.
class BlockConstantBase : public Weft::Core::Filter
{
public:
    BlockConstantBase(const std::string& name, double constant);

    void processData() override;

private:
    MatrixOutput _data;
};

} // namespace ArrayBlocks
