#include "Weft/Blocks/IoFile/TextMatrix.h"

#include "Util/System/AtomicFileWriter.h"
#include "Weft/Blocks/DataSizedMatrix.h"
#include "Weft/Core/Weft.h"

#include <Poco/Exception.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <istream>
#include <ostream>
#include <sstream>

namespace Weft
{
namespace Blocks
{
namespace
{

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The lines of a matrix text; a line past the limit fails the whole read,
// with one log line naming the source.
class MatrixLines
{
public:
    MatrixLines(std::istream& in, const std::string& source, std::size_t limit)
        : _in(in), _source(source), _reader(limit)
    {
    }

    // The next line without its "\n"; false at the end or past the limit.
    bool next(std::string& line)
    {
        switch (_reader.read(_in, line))
        {
        case LineReader::Result::Line:
        case LineReader::Result::LastLine:
            return true;
        case LineReader::Result::TooLong:
            _tooLong = true;
            Core::Weft::log().error()
                << "[text matrix] " << tooLongLineText(_source, _reader.getLimit());
            return false;
        default:
            return false;
        }
    }

    bool tooLong() const { return _tooLong; }

    // Back to pos, for another pass over the rows.
    void seek(std::streampos pos)
    {
        _in.clear();
        _in.seekg(pos);
        _reader.restart();
    }

private:
    std::istream& _in;
    const std::string& _source;
    LineReader _reader;
    bool _tooLong = false;
};

std::vector<std::string> splitWords(const std::string& line)
{
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < line.size())
    {
        while (at < line.size() && isBlank(line[at]))
            ++at;
        const std::size_t start = at;
        while (at < line.size() && !isBlank(line[at]))
            ++at;
        if (at > start)
            words.push_back(line.substr(start, at - start));
    }
    return words;
}

// Reads one number as stream extraction of a double does: white space,
// an optional sign, digits with an optional fraction, an optional exponent.
bool readNumber(const char*& at, const char* end, double& value)
{
    while (at < end && isBlank(*at))
        ++at;
    const char* start = at;
    const char* p = at;
    if (p < end && (*p == '+' || *p == '-'))
        ++p;
    const char* digits = p;
    while (p < end && isDigit(*p))
        ++p;
    bool any = p > digits;
    if (p < end && *p == '.')
    {
        ++p;
        const char* fraction = p;
        while (p < end && isDigit(*p))
            ++p;
        any = any || p > fraction;
    }
    if (!any)
        return false;
    if (p < end && (*p == 'e' || *p == 'E'))
    {
        const char* exponent = p + 1;
        if (exponent < end && (*exponent == '+' || *exponent == '-'))
            ++exponent;
        const char* exponentDigits = exponent;
        while (exponent < end && isDigit(*exponent))
            ++exponent;
        if (exponent == exponentDigits)
            return false;
        p = exponent;
    }
    // from_chars takes no plus sign.
    const char* first = *start == '+' ? start + 1 : start;
    const auto result = std::from_chars(first, p, value);
    if (result.ec != std::errc() || result.ptr != p)
        return false;
    at = p;
    return true;
}

// One warning naming the line and the first character that could not be read.
void reportUnread(const std::string& source, std::int64_t lineNumber, const std::string& line,
                  const char* at, const std::string& consequence)
{
    const char* const end = line.data() + line.size();
    while (at < end && isBlank(*at))
        ++at;
    const std::size_t column = static_cast<std::size_t>(at - line.data()) + 1;
    std::string what = at < end ? "'" + std::string(1, *at) + "'" : std::string("the line end");
    Core::Weft::log().warning() << "[text matrix] " << source << ", line " << lineNumber
                                << ", character " << column << ": cannot read " << what << "; "
                                << consequence;
}

} // namespace

bool readTextMatrix(std::istream& in, CvxMatrixXd& matrix, std::vector<std::string>& columnNames,
                    int skipLines, const std::string& source, std::size_t lineLimit)
{
    MatrixLines lines(in, source, lineLimit);
    std::string line;
    for (int i = 0; i < skipLines && lines.next(line); ++i)
    {
    }
    std::streampos dataStart = in.tellg();
    if (!lines.next(line))
        line.clear();
    if (lines.tooLong())
        return false;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (line.empty())
    {
        matrix.resize(0, 0);
        return false;
    }
    const std::vector<std::string> words = splitWords(line);
    const auto columns = static_cast<std::int64_t>(words.size());
    const char first = line[0];
    const bool isHeaderLess = isDigit(first) || first == '-' || first == '+';
    if (isHeaderLess)
    {
        for (std::int64_t column = 0; column < columns; ++column)
            columnNames.push_back("col" + std::to_string(column));
    }
    else
    {
        columnNames.insert(columnNames.end(), words.begin(), words.end());
        // A header that ends the stream has no line end to go back behind.
        if (in.eof())
            return zeroMatrixFromData(matrix, 0, columns, "text matrix");
        dataStart = in.tellg();
    }
    // One pass counts the rows, one parses them; only one line is held at a
    // time. Counting stops once the rows are more than a matrix may hold.
    lines.seek(dataStart);
    const std::int64_t maxRows = maxDataElements / std::max<std::int64_t>(columns, 1);
    std::int64_t rows = 0;
    while (rows <= maxRows && lines.next(line))
        ++rows;
    if (lines.tooLong())
        return false;
    // Zeroed, so that a row that does not read leaves no unread memory.
    if (!zeroMatrixFromData(matrix, rows, columns, "text matrix"))
        return false;
    lines.seek(dataStart);
    const std::int64_t firstRowLine = std::int64_t(skipLines) + (isHeaderLess ? 1 : 2);
    bool leftoverReported = false;
    for (Eigen::Index row = 0; row < matrix.rows(); ++row)
    {
        if (!lines.next(line))
            return false;
        const char* at = line.data();
        const char* const end = at + line.size();
        for (Eigen::Index column = 0; column < matrix.cols(); ++column)
        {
            if (!readNumber(at, end, matrix(row, column)))
            {
                reportUnread(source, firstRowLine + row, line, at,
                             "expected " + std::to_string(matrix.cols()) +
                                 " numbers, the matrix stops here");
                return false;
            }
        }
        // More numbers are ignored by design; anything else is a separator
        // this reader does not know (a comma), and its columns would be lost.
        const char* rest = at;
        double ignored = 0;
        if (!leftoverReported && !readNumber(rest, end, ignored) && rest < end)
        {
            reportUnread(source, firstRowLine + row, line, rest,
                         "the rest of the line is ignored (numbers are separated by spaces or tabs)");
            leftoverReported = true;
        }
    }
    return true;
}

bool loadTextMatrix(const std::string& path, CvxMatrixXd& matrix,
                    std::vector<std::string>& columnNames, int skipLines)
{
    std::ifstream file(path, std::ios::in | std::ios::binary);
    if (!file.is_open())
        return false;
    return readTextMatrix(file, matrix, columnNames, skipLines, path);
}

bool writeTextMatrix(std::ostream& out, const CvxMatrixXd& matrix,
                     const std::vector<std::string>& columnNames)
{
    if (columnNames.size() == static_cast<std::size_t>(matrix.cols()))
    {
        for (const std::string& name : columnNames)
            out << name << '\t';
        out << std::endl;
    }
    if (matrix.cols() == 0)
        return true;
    for (Eigen::Index row = 0; row < matrix.rows(); ++row)
    {
        for (Eigen::Index column = 0; column < matrix.cols(); ++column)
            out << matrix(row, column) << (column + 1 < matrix.cols() ? "\t" : "");
        out << std::endl;
    }
    return true;
}

bool saveTextMatrix(const std::string& path, const CvxMatrixXd& matrix,
                    const std::vector<std::string>& columnNames)
{
    std::ostringstream text;
    writeTextMatrix(text, matrix, columnNames);
    try
    {
        Util::System::AtomicFileWriter::save(path, text.str());
    }
    catch (const Poco::Exception&)
    {
        return false;
    }
    return true;
}

} // namespace Blocks
} // namespace Weft
