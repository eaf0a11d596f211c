// Blocks that compute one matrix operation per pass: inverse, determinant,
// trace, transpose, products, diagonals, upper-triangular part and the
// pseudo-inverse. Where two type names share an operation they share a class
// and differ only in their pin names.
#pragma once

#include "Weft/Blocks/Decompositions.h"

#include <optional>

namespace Weft
{
namespace Blocks
{

// The operations both matrix plug-ins share.
namespace MatrixOps
{
// Cross product of two three-element values, taken in storage order.
Eigen::Vector3d cross(const CvxMatrixXd& a, const CvxMatrixXd& b);
// An n x n matrix with the n elements of a vector on its diagonal.
void diagonalMatrix(const CvxMatrixXd& vector, CvxMatrixXd& out);
// The main diagonal as a column of min(rows, columns) elements.
void diagonalOf(const CvxMatrixXd& a, CvxMatrixXd& out);
// Moore-Penrose pseudo-inverse of a matrix of more than one element, singular
// values of at most 1e-10 counting as zero. Nothing when the decomposition
// refuses the input (NaN or infinity).
std::optional<Eigen::MatrixXd> pseudoInverse(const CvxMatrixXd& a);
} // namespace MatrixOps

// The inverse of a square matrix by LU with partial pivoting. False, with out
// untouched, when a is not square or its determinant is exactly 0.
bool tryInvertMatrix(const CvxMatrixXd& a, CvxMatrixXd& out);

// Base of the one-input blocks: takes the input and hands it to compute(),
// which returns whether the output is to be sent.
class UnaryMatrixAlgebraBlock : public Core::Filter
{
public:
    void processData() override;

protected:
    UnaryMatrixAlgebraBlock(const std::string& name, const char* input, const char* output);
    virtual bool compute(const CvxMatrixXd& a, CvxMatrixXd& out) = 0;
    MatrixOutput& output() { return _output; }

private:
    MatrixInput _input;
    MatrixOutput _output;
};

// Base of the two-input blocks: A waits on its pin until B arrives.
class BinaryMatrixBlock : public Core::Filter
{
public:
    void processData() override;

protected:
    BinaryMatrixBlock(const std::string& name, const char* inputA, const char* inputB,
                      const char* output);
    virtual bool compute(const CvxMatrixXd& a, const CvxMatrixXd& b, CvxMatrixXd& out) = 0;
    MatrixOutput& output() { return _output; }

private:
    MatrixInput _a;
    MatrixInput _b;
    MatrixOutput _output;
};

#define WEFT_MATRIX_BLOCK(Class, Base)                                                             \
    class Class : public Base                                                                      \
    {                                                                                              \
    public:                                                                                        \
        WEFT_BLOCK_TYPE(Class)                                                                     \
        explicit Class(const std::string& name);                                                   \
    };

// Operations registered under two names share one class; the leaves name the
// pins.
class InverseBlock : public UnaryMatrixAlgebraBlock
{
protected:
    using UnaryMatrixAlgebraBlock::UnaryMatrixAlgebraBlock;
    bool compute(const CvxMatrixXd& a, CvxMatrixXd& out) override;
};

class ProductBlock : public BinaryMatrixBlock
{
protected:
    using BinaryMatrixBlock::BinaryMatrixBlock;
    bool compute(const CvxMatrixXd& a, const CvxMatrixXd& b, CvxMatrixXd& out) override;
};

class ScalarProductBlock : public BinaryMatrixBlock
{
protected:
    ScalarProductBlock(const std::string& name, const char* inputA, const char* inputB,
                       const char* output);
    bool compute(const CvxMatrixXd& a, const CvxMatrixXd& b, CvxMatrixXd& out) override;
};

// The main diagonal of any non-empty matrix, as a column.
class DiagonalOfBlock : public UnaryMatrixAlgebraBlock
{
protected:
    using UnaryMatrixAlgebraBlock::UnaryMatrixAlgebraBlock;
    bool compute(const CvxMatrixXd& a, CvxMatrixXd& out) override;
};

WEFT_MATRIX_BLOCK(FilterMatrixInv, InverseBlock)
WEFT_MATRIX_BLOCK(FilterMatrixInverse, InverseBlock)
WEFT_MATRIX_BLOCK(FilterMatrixProduct, ProductBlock)
WEFT_MATRIX_BLOCK(FilterMatrixMult, ProductBlock)
WEFT_MATRIX_BLOCK(FilterScalarProduct, ScalarProductBlock)
WEFT_MATRIX_BLOCK(FilterMatrixDotProduct, ScalarProductBlock)
WEFT_MATRIX_BLOCK(FilterMatrixDiagonal, DiagonalOfBlock)
WEFT_MATRIX_BLOCK(FilterMatrixDiagExtract, DiagonalOfBlock)

#define WEFT_UNARY_MATRIX_BLOCK(Class)                                                             \
    class Class : public UnaryMatrixAlgebraBlock                                                   \
    {                                                                                              \
    public:                                                                                        \
        WEFT_BLOCK_TYPE(Class)                                                                     \
        explicit Class(const std::string& name);                                                   \
                                                                                                   \
    protected:                                                                                     \
        bool compute(const CvxMatrixXd& a, CvxMatrixXd& out) override;                             \
    };

WEFT_UNARY_MATRIX_BLOCK(FilterMatrixPseudoInv)
WEFT_UNARY_MATRIX_BLOCK(FilterMatrixDet)
WEFT_UNARY_MATRIX_BLOCK(FilterMatrixDeterminant)
WEFT_UNARY_MATRIX_BLOCK(FilterMatrixTrace)
WEFT_UNARY_MATRIX_BLOCK(FilterMatrixTranspose)
WEFT_UNARY_MATRIX_BLOCK(FilterMatrixDiag)
WEFT_UNARY_MATRIX_BLOCK(FilterMatrixTriu)
// Of the public plug-in.
WEFT_UNARY_MATRIX_BLOCK(FilterMatrixDiagCreate)
WEFT_UNARY_MATRIX_BLOCK(FilterMatrixPseudoInverse)

class FilterMatrixCross : public BinaryMatrixBlock
{
public:
    WEFT_BLOCK_TYPE(FilterMatrixCross)
    explicit FilterMatrixCross(const std::string& name);

protected:
    bool compute(const CvxMatrixXd& a, const CvxMatrixXd& b, CvxMatrixXd& out) override;
};

class FilterMatrixCrossProduct : public BinaryMatrixBlock
{
public:
    WEFT_BLOCK_TYPE(FilterMatrixCrossProduct)
    explicit FilterMatrixCrossProduct(const std::string& name);

protected:
    bool compute(const CvxMatrixXd& a, const CvxMatrixXd& b, CvxMatrixXd& out) override;
};

#undef WEFT_MATRIX_BLOCK
#undef WEFT_UNARY_MATRIX_BLOCK

} // namespace Blocks
} // namespace Weft
