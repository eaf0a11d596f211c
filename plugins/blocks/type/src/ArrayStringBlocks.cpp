#include "Weft/Blocks/ArrayStringBlocks.h"

#include "Weft/Blocks/DataSizedMatrix.h"

#include <Poco/NumberParser.h>
#include <Poco/StringTokenizer.h>

#include <algorithm>

namespace Weft
{
namespace Blocks
{

namespace
{

const int tokenOptions = Poco::StringTokenizer::TOK_IGNORE_EMPTY | Poco::StringTokenizer::TOK_TRIM;

// Every non-blank line is a row and the first one's tokens give the
// columns; shorter rows end in zeros, longer ones are cut unread. A text with
// no line sends the held array again.
MatrixTextReader::AutoResult readLines(const std::string& text, CvxMatrixXd& read,
                                       const std::string& block)
{
    const Poco::StringTokenizer lines(text, "\n\r", tokenOptions);
    if (lines.count() == 0)
        return MatrixTextReader::AutoResult::Unchanged;
    const Poco::StringTokenizer first(lines[0], " \t", tokenOptions);
    if (!zeroMatrixFromData(read, static_cast<std::int64_t>(lines.count()),
                            static_cast<std::int64_t>(first.count()), block))
        return MatrixTextReader::AutoResult::Refused;
    for (std::size_t r = 0; r < lines.count(); ++r)
    {
        const Poco::StringTokenizer tokens(lines[r], " \t", tokenOptions);
        const std::size_t count = std::min(tokens.count(), first.count());
        for (std::size_t c = 0; c < count; ++c)
            read(static_cast<Eigen::Index>(r), static_cast<Eigen::Index>(c)) =
                Poco::NumberParser::parseFloat(tokens[c]);
    }
    return MatrixTextReader::AutoResult::Read;
}

} // namespace

FilterStringToArray::FilterStringToArray(const std::string& name)
    : MatrixTextReader(name, {"string", "array", "readSize", "autoSize", "rowsNb", "colsNb"},
                       &readLines)
{
}

FilterArrayToString::FilterArrayToString(const std::string& name)
    : MatrixTextWriter(name, {"array", "string", "precision", "align", "coeffSeparator",
                              "rowSeparator", "rowPrefix", "rowSuffix", "arrayPrefix",
                              "arraySuffix", "writeSize", 1, 16, "aligned", "raw", true})
{
}

} // namespace Blocks
} // namespace Weft
