// Matrices as text: the print layout built from escaped property texts, and
// the reading of a text that gives its numbers (and maybe its size) in order.
#pragma once

#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/RangeProperty.h"
#include "Weft/Core/ValueProperty.h"

#include <string>

namespace Weft
{
namespace Blocks
{

// Property texts as the user wrote them, escapes not yet decoded.
struct MatrixTextLayout
{
    std::string coeffSeparator;
    std::string rowSeparator;
    std::string rowPrefix;
    std::string rowSuffix;
    std::string matPrefix;
    std::string matSuffix;
};

// Precision 0 keeps the stream's own. Rows after the first are indented by
// the length of the suffix's last line, with or without aligned columns.
Eigen::IOFormat makeMatrixTextFormat(int precision, bool alignCols, const MatrixTextLayout& layout);

// Replaces out with the matrix's text: its row and column counts first when
// writeSize is set; a matrix with no element as emptyText when one is given.
void printMatrixText(std::string& out, const CvxMatrixXd& value, const Eigen::IOFormat& format,
                     bool writeSize, const std::string* emptyText = nullptr);

// Reads rows x cols numbers row by row into a matrix of zeros; the first
// number that does not read, and all after it, stay 0. With readSize the text
// starts with its row and column counts; a count that does not read keeps the
// given one. False, with out unchanged, when counts from the text are negative
// or above 65535, or when the counts, read or given, make more elements than
// the blocks' limit or cannot be allocated (both logged with the block's name).
bool readSizedMatrix(const std::string& text, bool readSize, int rows, int cols, CvxMatrixXd& out,
                     const std::string& block);

// The two size modes exclude each other, and the fixed counts are writable
// only when neither is on.
void updateSizeWritability(const Core::ValueProperty<bool>& readSize,
                           const Core::ValueProperty<bool>& autoSize,
                           const Core::RangeProperty<int>& rows,
                           const Core::RangeProperty<int>& cols);

} // namespace Blocks
} // namespace Weft
