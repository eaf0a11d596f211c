// Blocks that decompose one matrix per pass and publish the factors and what
// follows from them. Eigen's decomposition headers stay in the sources.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/ValueProperty.h"

namespace Weft
{
namespace Blocks
{

using MatrixInput = Core::InputPin<CvxMatrixXd>;
using MatrixOutput = Core::OutputPin<CvxMatrixXd>;

// The rank figures of the two rank-revealing blocks: "Rank", "KernelDim" and
// the injective, surjective and invertible flags, sized once.
class RankOutputs
{
public:
    explicit RankOutputs(Core::Filter* owner);
    void write(Eigen::Index rank, Eigen::Index rows, Eigen::Index cols);
    void flush(double when);

private:
    MatrixOutput _rank;
    MatrixOutput _kernelDim;
    MatrixOutput _flags;
};

// LU with complete pivoting, with the inverse, kernel, image and determinant
// it gives, and a solution of Input.X = B.
class FilterMatrixLU : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterMatrixLU)
    explicit FilterMatrixLU(const std::string& name);
    void processData() override;

private:
    MatrixInput _input;
    MatrixInput _b;
    MatrixOutput _lu;
    MatrixOutput _p;
    MatrixOutput _q;
    MatrixOutput _inverse;
    MatrixOutput _kernel;
    MatrixOutput _image;
    MatrixOutput _det;
    RankOutputs _rankOutputs;
    MatrixOutput _x;
};

// Householder QR with complete pivoting, and a solution of Input.X = B.
class FilterMatrixQR : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterMatrixQR)
    explicit FilterMatrixQR(const std::string& name);
    void processData() override;

private:
    MatrixInput _input;
    MatrixInput _b;
    MatrixOutput _q;
    MatrixOutput _r;
    RankOutputs _rankOutputs;
    MatrixOutput _x;
};

// Singular value decomposition with full U and V.
class FilterMatrixSVD : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterMatrixSVD)
    explicit FilterMatrixSVD(const std::string& name);
    void processData() override;

private:
    MatrixInput _input;
    MatrixOutput _u;
    MatrixOutput _v;
    MatrixOutput _singularValues;
    Core::ValueProperty<bool> _forceTranspose;
};

// Real eigen-decomposition: FilterMatrixEigen and FilterMatrixEigenSolver.
class EigenBlock : public Core::Filter
{
public:
    struct Names
    {
        const char* input;
        const char* values;
        const char* vectors;
    };

    void processData() override;

protected:
    EigenBlock(const std::string& name, const Names& names);

private:
    MatrixInput _input;
    MatrixOutput _values;
    MatrixOutput _vectors;
};

class FilterMatrixEigen : public EigenBlock
{
public:
    WEFT_BLOCK_TYPE(FilterMatrixEigen)
    explicit FilterMatrixEigen(const std::string& name);
};

class FilterMatrixEigenSolver : public EigenBlock
{
public:
    WEFT_BLOCK_TYPE(FilterMatrixEigenSolver)
    explicit FilterMatrixEigenSolver(const std::string& name);
};

// Reduction to upper Hessenberg form, A = Q.H.Q^T.
class FilterMatrixHessenberg : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterMatrixHessenberg)
    explicit FilterMatrixHessenberg(const std::string& name);
    void processData() override;

private:
    MatrixInput _input;
    MatrixOutput _h;
    MatrixOutput _q;
    MatrixOutput _packed;
    MatrixOutput _coefficients;
};

// LDLT and LLT on the lower triangle: FilterMatrixCholesky and FilterMatrixChol.
class CholeskyBlock : public Core::Filter
{
public:
    void processData() override;

protected:
    explicit CholeskyBlock(const std::string& name);

private:
    MatrixInput _input;
    MatrixOutput _l;
    MatrixOutput _d;
    MatrixOutput _u;
};

class FilterMatrixCholesky : public CholeskyBlock
{
public:
    WEFT_BLOCK_TYPE(FilterMatrixCholesky)
    explicit FilterMatrixCholesky(const std::string& name) : CholeskyBlock(name) {}
};

class FilterMatrixChol : public CholeskyBlock
{
public:
    WEFT_BLOCK_TYPE(FilterMatrixChol)
    explicit FilterMatrixChol(const std::string& name) : CholeskyBlock(name) {}
};

} // namespace Blocks
} // namespace Weft
