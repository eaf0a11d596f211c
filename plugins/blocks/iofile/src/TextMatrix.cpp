#include "Weft/Blocks/IoFile/TextMatrix.h"

#include "Util/System/AtomicFileWriter.h"
#include "Weft/Blocks/DataSizedMatrix.h"

#include <Poco/Exception.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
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

// The next line without its "\n"; false at the end of the stream.
bool nextLine(std::istream& in, std::string& line)
{
    return static_cast<bool>(std::getline(in, line));
}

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

// The rest of the stream.
std::string readRest(std::istream& in)
{
    std::string rest;
    char buffer[1 << 16];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
        rest.append(buffer, static_cast<std::size_t>(in.gcount()));
    return rest;
}

// A last line without "\n" counts, the empty rest after a final "\n" does not.
std::int64_t countLines(const std::string& text)
{
    const auto ends = static_cast<std::int64_t>(std::count(text.begin(), text.end(), '\n'));
    return ends + (!text.empty() && text.back() != '\n' ? 1 : 0);
}

} // namespace

bool readTextMatrix(std::istream& in, CvxMatrixXd& matrix, std::vector<std::string>& columnNames,
                    int skipLines)
{
    std::string line;
    for (int i = 0; i < skipLines && nextLine(in, line); ++i)
    {
    }
    std::streampos dataStart = in.tellg();
    if (!nextLine(in, line))
        line.clear();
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
    if (isDigit(first) || first == '-' || first == '+')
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
    in.clear();
    in.seekg(dataStart);
    // Both passes run over the rows in memory: one to count, one to parse.
    const std::string rest = readRest(in);
    const std::int64_t rows = countLines(rest);
    // Zeroed, so that a row that does not read leaves no unread memory.
    if (!zeroMatrixFromData(matrix, rows, columns, "text matrix"))
        return false;
    const char* at = rest.data();
    const char* const end = at + rest.size();
    for (Eigen::Index row = 0; row < matrix.rows(); ++row)
    {
        const char* lineEnd = static_cast<const char*>(std::memchr(at, '\n', end - at));
        if (!lineEnd)
            lineEnd = end;
        for (Eigen::Index column = 0; column < matrix.cols(); ++column)
        {
            if (!readNumber(at, lineEnd, matrix(row, column)))
                return false;
        }
        at = lineEnd < end ? lineEnd + 1 : end;
    }
    return true;
}

bool loadTextMatrix(const std::string& path, CvxMatrixXd& matrix,
                    std::vector<std::string>& columnNames, int skipLines)
{
    std::ifstream file(path, std::ios::in | std::ios::binary);
    if (!file.is_open())
        return false;
    return readTextMatrix(file, matrix, columnNames, skipLines);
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
