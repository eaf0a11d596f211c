// The common frame of the blocks that read a matrix from number text and of
// those that print one: the same pins, properties and passes under each
// block's own names. Neither adds a virtual operation to Filter's.
#pragma once

#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/EnumProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/RangeProperty.h"
#include "Weft/Core/ValueProperty.h"

#include <string>

namespace Weft
{
namespace Blocks
{

class MatrixTextReader : public Core::Filter
{
public:
    enum class AutoResult
    {
        Refused,   // nothing is sent
        Read,      // the matrix read is sent
        Unchanged, // the held matrix is sent again
    };
    // Reads a text whose layout gives its size into read.
    using AutoRead = AutoResult (*)(const std::string& text, CvxMatrixXd& read,
                                    const std::string& block);

    // Pin and property names, in creation order.
    struct Names
    {
        const char* input;
        const char* output;
        const char* readSize;
        const char* autoSize;
        const char* rows;
        const char* cols;
    };

    void processData() override;

protected:
    MatrixTextReader(const std::string& name, const Names& names, AutoRead autoRead);

private:
    void updateWritability();

    Core::InputPin<std::string> _input;
    Core::OutputPin<CvxMatrixXd> _output;
    Core::ValueProperty<bool> _readSize;
    Core::ValueProperty<bool> _autoSize;
    Core::RangeProperty<int> _rows;
    Core::RangeProperty<int> _cols;
    AutoRead _autoRead;
    // A text is read here first, so one that fails leaves the output as it was.
    CvxMatrixXd _read;
};

class MatrixTextWriter : public Core::Filter
{
public:
    struct Setup
    {
        // Pin and property names, in creation order.
        const char* input;
        const char* output;
        const char* precision;
        const char* align;
        const char* coeffSeparator;
        const char* rowSeparator;
        const char* rowPrefix;
        const char* rowSuffix;
        const char* matPrefix;
        const char* matSuffix;
        const char* writeSize;
        int minPrecision;
        int maxPrecision;
        // Labels in flow file order; the second pads to a common width.
        const char* packedLabel;
        const char* paddedLabel;
        // A matrix with no element is written as its prefix and suffix as
        // they stand, escapes not decoded.
        bool emptyAsWritten;
    };

    void processData() override;

protected:
    MatrixTextWriter(const std::string& name, const Setup& setup);

private:
    void rebuildFormat();

    Core::InputPin<CvxMatrixXd> _input;
    Core::OutputPin<std::string> _output;
    Core::RangeProperty<int> _precision;
    Core::EnumProperty<std::string> _align;
    Core::ValueProperty<std::string> _coeffSeparator;
    Core::ValueProperty<std::string> _rowSeparator;
    Core::ValueProperty<std::string> _rowPrefix;
    Core::ValueProperty<std::string> _rowSuffix;
    Core::ValueProperty<std::string> _matPrefix;
    Core::ValueProperty<std::string> _matSuffix;
    Core::ValueProperty<bool> _writeSize;
    const bool _emptyAsWritten;
    // Rebuilt by the property callbacks, which never overlap a pass.
    Eigen::IOFormat _format;
    std::string _emptyText;
};

} // namespace Blocks
} // namespace Weft
