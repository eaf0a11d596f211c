// Class templates that turn a stateless functor into a complete matrix block,
// and the adapters that make element functors of standard function objects.
// The templates only add the computation to the passes of
// FunctorBlockPasses.h; a leaf class adds its type name:
//
//   // in a header
//   WEFT_FUNCTOR_BLOCK(FilterCWiseNeg, FilterUnaryOpBase<cvx_unary_std_op<std::negate<double>>>)
//   // in the one source file of its table of leaves
//   WEFT_FUNCTOR_BLOCK_IMPL(FilterCWiseNeg)
//
// Templates and leaves are instantiated only where the leaf's constructor is
// defined, so a plug-in source that registers many leaves stays cheap.
#pragma once

#include "Weft/Blocks/FunctorBlockPasses.h"
#include "Weft/Blocks/PacketForms.h"

#include <string>

// Element functor applying F to one element; a bool becomes 1.0 or 0.0.
template <class F> struct cvx_unary_std_op
{
    double operator()(const double& x) const { return static_cast<double>(F()(x)); }
};

// Element functor applying F to a pair of elements, the first input's first.
template <class F> struct cvx_binary_std_op
{
    double operator()(const double& a, const double& b) const
    {
        return static_cast<double>(F()(a, b));
    }
    template <class P> P packetOp(const P& a, const P& b) const
    {
        return cvx_packet_form<F>::type::apply(a, b);
    }
};

namespace Eigen::internal
{
template <class F> struct functor_traits<cvx_binary_std_op<F>>
{
    enum
    {
        Cost = NumTraits<double>::AddCost,
        PacketAccess = cvx_has_packet_form<F>
    };
};
} // namespace Eigen::internal

// "arrayIn" to "arrayOut": Op on every element.
template <class Op> class FilterUnaryOpBase : public Weft::Blocks::UnaryMatrixBlock
{
public:
    explicit FilterUnaryOpBase(const std::string& name)
        : UnaryMatrixBlock(name, "arrayIn", "arrayOut")
    {
    }

protected:
    void compute(const CvxMatrixXd& input, Weft::Blocks::MatrixOutput& output) override
    {
        // Straight into the held value: no temporary matrix per pass.
        output.data() = input.unaryExpr(Op());
    }
};

// "arrayIn" and "parameter" to "arrayOut": Op(x, s) on every element x, with s
// the parameter's first element.
template <class Op> class FilterUnaryOpParamBase : public Weft::Blocks::ParameterMatrixBlock
{
public:
    explicit FilterUnaryOpParamBase(const std::string& name)
        : ParameterMatrixBlock(name, "arrayIn", "parameter", "arrayOut")
    {
    }

protected:
    void compute(const CvxMatrixXd& input, double parameter,
                 Weft::Blocks::MatrixOutput& output) override
    {
        const CvxMatrixXd result =
            input.unaryExpr([parameter](const double& x) { return double(Op()(x, parameter)); });
        output.setData(result);
    }
};

// A and B to the output: Op on the element pairs of their top-left overlap.
template <class Op> class FilterBinaryOpBase : public Weft::Blocks::PairedMatrixBlock
{
public:
    explicit FilterBinaryOpBase(const std::string& name, const std::string& inputA = "arrayA",
                                const std::string& inputB = "arrayB",
                                const std::string& output = "arrayOut")
        : PairedMatrixBlock(name, inputA, inputB, output)
    {
    }

protected:
    void compute(const CvxMatrixXd& a, const CvxMatrixXd& b,
                 Weft::Blocks::MatrixOutput& output) override
    {
        // Whole inputs of one shape go a packet at a time over the flat storage.
        if (a.rows() == b.rows() && a.cols() == b.cols())
        {
            output.data() = a.binaryExpr(b, Op());
            return;
        }
        const Eigen::Index rows = overlapRows(a, b);
        const Eigen::Index cols = overlapCols(a, b);
        output.data() = a.topLeftCorner(rows, cols).binaryExpr(b.topLeftCorner(rows, cols), Op());
    }
};

// As FilterBinaryOpBase, except that a 1 x 1 B is applied to every element of
// A with ScalarOp(x, b).
template <class Op, class ScalarOp> class FilterBinaryOpParamBase : public FilterBinaryOpBase<Op>
{
public:
    using FilterBinaryOpBase<Op>::FilterBinaryOpBase;

protected:
    void compute(const CvxMatrixXd& a, const CvxMatrixXd& b,
                 Weft::Blocks::MatrixOutput& output) override
    {
        if (b.size() != 1)
            return FilterBinaryOpBase<Op>::compute(a, b, output);
        const double scalar = b(0, 0);
        output.data() =
            a.unaryExpr([scalar](const double& x) { return double(ScalarOp()(x, scalar)); });
    }
};

// "arrayIn" to "arrayOut": the matrix Op returns for the whole input.
template <class Op> class FilterMatResMatOpBase : public Weft::Blocks::UnaryMatrixBlock
{
public:
    explicit FilterMatResMatOpBase(const std::string& name)
        : UnaryMatrixBlock(name, "arrayIn", "arrayOut")
    {
    }

protected:
    void compute(const CvxMatrixXd& input, Weft::Blocks::MatrixOutput& output) override
    {
        const CvxMatrixXd result = Op()(input);
        output.setData(result);
    }
};

// "arrayIn" to a 1 x 1 "arrayOut": Op of the whole input (a bool becomes 1.0
// or 0.0), written in place into the output's value.
template <class Op> class FilterScalarResMatOpBase : public Weft::Blocks::UnaryMatrixBlock
{
public:
    explicit FilterScalarResMatOpBase(const std::string& name)
        : UnaryMatrixBlock(name, "arrayIn", "arrayOut")
    {
        _output.data().setZero(1, 1);
    }

protected:
    void compute(const CvxMatrixXd& input, Weft::Blocks::MatrixOutput& output) override
    {
        output.data()(0, 0) = static_cast<double>(Op()(input));
    }
};

// "Input" and "Parameter" to "Output": the matrix Op(input, p) returns, with p
// the parameter's first element.
template <class Op> class FilterMatResScalarMatOpBase : public Weft::Blocks::ParameterMatrixBlock
{
public:
    explicit FilterMatResScalarMatOpBase(const std::string& name)
        : ParameterMatrixBlock(name, "Input", "Parameter", "Output")
    {
    }

protected:
    void compute(const CvxMatrixXd& input, double parameter,
                 Weft::Blocks::MatrixOutput& output) override
    {
        const CvxMatrixXd result = Op()(input, parameter);
        output.setData(result);
    }
};

// "Input" to "Output": a copy of the input in the output's value, changed in
// place by Op.
template <class Op> class FilterCpyMatResMatOpBase : public Weft::Blocks::UnaryMatrixBlock
{
public:
    explicit FilterCpyMatResMatOpBase(const std::string& name)
        : UnaryMatrixBlock(name, "Input", "Output")
    {
    }

protected:
    void compute(const CvxMatrixXd& input, Weft::Blocks::MatrixOutput& output) override
    {
        output.data() = input;
        Op()(output.data());
    }
};

// "Input" to "Output": the matrix Op returns for a square input; other
// shapes give nothing.
template <class Op> class FilterMatResSqrMatOpBase : public Weft::Blocks::UnaryMatrixBlock
{
public:
    explicit FilterMatResSqrMatOpBase(const std::string& name)
        : UnaryMatrixBlock(name, "Input", "Output", Accepts::SquareOnly)
    {
    }

protected:
    void compute(const CvxMatrixXd& input, Weft::Blocks::MatrixOutput& output) override
    {
        const CvxMatrixXd result = Op()(input);
        output.setData(result);
    }
};

// A leaf block class of one template instance; the type name is Name.
#define WEFT_FUNCTOR_BLOCK(Name, ...)                                                              \
    class Name : public __VA_ARGS__                                                                \
    {                                                                                              \
    public:                                                                                        \
        using FunctorBase = __VA_ARGS__;                                                           \
        explicit Name(const std::string& name);                                                    \
        static const char* getTypeName();                                                          \
        const char* getType() const override;                                                      \
    };

// Its definitions, in one source file.
#define WEFT_FUNCTOR_BLOCK_IMPL(Name)                                                              \
    Name::Name(const std::string& name) : FunctorBase(name) {}                                     \
    const char* Name::getTypeName()                                                                \
    {                                                                                              \
        return #Name;                                                                              \
    }                                                                                              \
    const char* Name::getType() const                                                              \
    {                                                                                              \
        return getTypeName();                                                                      \
    }
