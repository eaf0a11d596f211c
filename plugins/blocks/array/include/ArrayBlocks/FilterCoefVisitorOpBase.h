// Blocks that pick one element of an array with a coefficient visitor and
// output its value ("value", 1 x 1) and its row and column ("index", 1 x 2).
// The array is visited column by column; the visitor replaces the element it
// retains only on a strict comparison, so the first of equal candidates and
// any element against NaN are kept.
#pragma once

#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"

#include <Eigen/Core>

#include <cmath>

namespace Eigen
{
namespace internal
{

// Retains the element of largest magnitude, with its sign.
template <typename Derived> struct extrema_coeff_visitor : coeff_visitor<Derived>
{
    typedef typename Derived::Scalar Scalar;
    void operator()(const Scalar& value, Index i, Index j)
    {
        if (std::abs(this->res) < std::abs(value))
        {
            this->res = value;
            this->row = i;
            this->col = j;
        }
    }
};

} // namespace internal
} // namespace Eigen

namespace ArrayBlocks
{

// The pass shared by every visitor: "array" in, "value" and "index" out.
class CoefVisitorPass : public Weft::Core::Filter
{
public:
    void processData() final;

protected:
    explicit CoefVisitorPass(const std::string& name);

    // x is not empty.
    virtual void visit(const CvxMatrixXd& x, double& value, Eigen::Index& row,
                       Eigen::Index& col) const = 0;

private:
    Weft::Core::InputPin<CvxMatrixXd> _array;
    Weft::Core::OutputPin<CvxMatrixXd> _value;
    Weft::Core::OutputPin<CvxMatrixXd> _index;
};

template <class Visitor> class FilterCoefVisitorOpBase : public CoefVisitorPass
{
public:
    explicit FilterCoefVisitorOpBase(const std::string& name) : CoefVisitorPass(name) {}

protected:
    void visit(const CvxMatrixXd& x, double& value, Eigen::Index& row,
               Eigen::Index& col) const override
    {
        Visitor visitor;
        visitor.init(x(0, 0), 0, 0);
        for (Eigen::Index i = 1; i < x.rows(); ++i)
            visitor(x(i, 0), i, 0);
        for (Eigen::Index j = 1; j < x.cols(); ++j)
            for (Eigen::Index i = 0; i < x.rows(); ++i)
                visitor(x(i, j), i, j);
        value = visitor.res;
        row = visitor.row;
        col = visitor.col;
    }
};

} // namespace ArrayBlocks
