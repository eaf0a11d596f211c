// Blocks over whole data matrices: centring and standardising the columns,
// the norm of a rotation matrix, and a matrix of a requested size.
#pragma once

#include "MathInternal/MatrixStatistics.h"
#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/FunctorBlockPasses.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"

#include <string>

// One matrix in, one column-wise transform of it out on "Covariance matrix",
// named so although it carries the transformed matrix.
class ColumnTransformBlock : public Weft::Blocks::UnaryMatrixBlock
{
public:
    using Transform = CvxMatrixXd (*)(const CvxMatrixXd&);

protected:
    ColumnTransformBlock(const std::string& name, Transform transform);
    ~ColumnTransformBlock() override;

    void compute(const CvxMatrixXd& input, Weft::Blocks::MatrixOutput& output) override;

private:
    const Transform _transform;
};

class FilterMatrixCentering : public ColumnTransformBlock
{
public:
    explicit FilterMatrixCentering(const std::string& name);
    ~FilterMatrixCentering() override;

    WEFT_BLOCK_TYPE(FilterMatrixCentering)
};

class FilterMatrixStandardize : public ColumnTransformBlock
{
public:
    explicit FilterMatrixStandardize(const std::string& name);
    ~FilterMatrixStandardize() override;

    WEFT_BLOCK_TYPE(FilterMatrixStandardize)
};

// Nine elements in storage order, whatever the shape, read as a rotation.
class FilterMatrixNorm : public Weft::Core::Filter
{
public:
    explicit FilterMatrixNorm(const std::string& name);
    ~FilterMatrixNorm() override;

    WEFT_BLOCK_TYPE(FilterMatrixNorm)
    void processData() override;

private:
    Weft::Core::InputPin<CvxMatrixXd> _rotation;
    Weft::Core::OutputPin<CvxMatrixXd> _norm;
    Weft::Core::OutputPin<CvxMatrixXd> _vector;
    MatrixNormComputer _computer;
};

// A zero matrix of "RowNb" rows and "ColNb" columns; a row count waits in its
// pin for a column count.
class FilterMatrixSizeable : public Weft::Core::Filter
{
public:
    explicit FilterMatrixSizeable(const std::string& name);
    ~FilterMatrixSizeable() override;

    WEFT_BLOCK_TYPE(FilterMatrixSizeable)
    void processData() override;

private:
    Weft::Core::InputPin<CvxMatrixXd> _rows;
    Weft::Core::InputPin<CvxMatrixXd> _cols;
    Weft::Core::OutputPin<CvxMatrixXd> _matrix;
};
