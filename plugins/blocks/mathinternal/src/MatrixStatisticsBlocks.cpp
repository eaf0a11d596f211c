/*
 * Blocks around the matrix statistics: two column transforms, the norm and axis of a rotation, and
 * a zero matrix of a requested size. The transforms share one class that calls a function pointer
 * chosen by the derived constructor. The other two read their pins, leave the pass early on
 * unusable input, and otherwise write and flush.
 */
#include "MathInternal/MatrixStatisticsBlocks.h"

#include "MathInternal/IntegerConversion.h"

#include <algorithm>

ColumnTransformBlock::ColumnTransformBlock(const std::string& name, Transform transform)
    : UnaryMatrixBlock(name, "matrix (var by col)", "Covariance matrix"), _transform(transform)
{
}

ColumnTransformBlock::~ColumnTransformBlock() = default;

void ColumnTransformBlock::compute(const CvxMatrixXd& input, Weft::Blocks::MatrixOutput& output)
{
    output.data() = _transform(input);
}

FilterMatrixCentering::FilterMatrixCentering(const std::string& name)
    : ColumnTransformBlock(name, &center_columns)
{
}

FilterMatrixCentering::~FilterMatrixCentering() = default;

FilterMatrixStandardize::FilterMatrixStandardize(const std::string& name)
    : ColumnTransformBlock(name, &standardize_columns)
{
}

FilterMatrixStandardize::~FilterMatrixStandardize() = default;

FilterMatrixNorm::FilterMatrixNorm(const std::string& name)
    : Filter(name, true), _rotation("rotMatrix", this), _norm("norm", this), _vector("vector", this)
{
    // Sized once here, because processData writes the elements in place: one for the norm, three
    // for the axis.
    _norm.data() = CvxMatrixXd::Zero(1, 1);
    _vector.data() = CvxMatrixXd::Zero(1, 3);
}

FilterMatrixNorm::~FilterMatrixNorm() = default;

void FilterMatrixNorm::processData()
{
    if (!_rotation.updateData())
        return;
    const CvxMatrixXd& rotation = _rotation.data(true);
    // Just the element count is tested, so a 1x9 matrix passes too; its elements are taken as the
    // rotation row by row.
    if (rotation.size() != 9)
        return;
    _computer.compute(rotation.data());
    const double time = _rotation.getWhen();
    _norm.data()(0, 0) = _computer.getNorm();
    _norm.flush(time);
    _computer.getVector(_vector.data().data());
    _vector.flush(time);
}

FilterMatrixSizeable::FilterMatrixSizeable(const std::string& name)
    : Filter(name, true), _rows("RowNb", this), _cols("ColNb", this), _matrix("Matrix", this)
{
}

FilterMatrixSizeable::~FilterMatrixSizeable() = default;

void FilterMatrixSizeable::processData()
{
    if (!_rows.updateData() || !_cols.updateData())
        return;
    const CvxMatrixXd& rows = _rows.data(true);
    const CvxMatrixXd& cols = _cols.data(true);
    if (rows.size() < 1 || cols.size() < 1)
        return;
    // Negative sizes become 0: a RowNb of -3 with a ColNb of 2 gives a 0x2 matrix. The conversion
    // turns NaN and values such as 3e9 into the lowest int32, so these end as 0 too.
    const int r = std::max(0, cvx_truncate_int32(rows(0, 0)));
    const int c = std::max(0, cvx_truncate_int32(cols(0, 0)));
    // Only the size is asked for; zeros send no stale memory.
    _matrix.data().setZero(r, c);
    _matrix.flush(_rows.getWhen());
}
