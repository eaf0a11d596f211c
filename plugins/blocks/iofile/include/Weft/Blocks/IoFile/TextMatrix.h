// Matrices as text files: rows of white-space separated numbers, with an
// optional first line of column names. The rows are read from the stream
// twice, line by line: once to count, once to parse into a matrix sized once.
#pragma once

#include "Weft/Blocks/IoFile/LineReader.h"
#include "Weft/Core/CvxMatrixXd.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace Weft
{
namespace Blocks
{

// Skips skipLines lines, then takes the next line as the header when its
// first character is not a digit, '-' or '+' (else the columns are named
// col0, col1 ...), appends the names to columnNames, and reads every line
// after the header as a row of as many numbers as the first line has words;
// extra numbers are ignored and a "\r" before a line end is white space.
// False for an empty first line (matrix 0 x 0), a row that is short or does
// not read (the matrix keeps its size, the rows read so far and zeros
// after them), or a size beyond the blocks' allocation limit or a line longer
// than lineLimit (matrix left as it was; logged once, naming source). Holds
// one line at a time; the stream must be seekable.
bool readTextMatrix(std::istream& in, CvxMatrixXd& matrix, std::vector<std::string>& columnNames,
                    int skipLines, const std::string& source = "text",
                    std::size_t lineLimit = LineReader::defaultLimit);
// The same on a file; false when it cannot be opened.
bool loadTextMatrix(const std::string& path, CvxMatrixXd& matrix,
                    std::vector<std::string>& columnNames, int skipLines);

// A header of the names, each followed by a tab, when there is one name per
// column; then each row's values separated by tabs, in the stream's own
// notation and precision, every line ended by std::endl.
bool writeTextMatrix(std::ostream& out, const CvxMatrixXd& matrix,
                     const std::vector<std::string>& columnNames);
// Replaces the file with the text in one step; false when it cannot be
// written, the previous file then left as it was.
bool saveTextMatrix(const std::string& path, const CvxMatrixXd& matrix,
                    const std::vector<std::string>& columnNames);

} // namespace Blocks
} // namespace Weft
