#include "Weft/Blocks/ASCIIMatrixBlocks.h"

#include "Weft/Blocks/DataSizedMatrix.h"

#include <Poco/Exception.h>
#include <Poco/NumberParser.h>
#include <Poco/StringTokenizer.h>

#include <cmath>

namespace Weft
{
namespace Blocks
{

namespace
{

// Every blank and tab ends a token, so an empty token (two separators in a
// row, or one at either end) refuses the text, as does a token that is not a
// finite number; line feeds belong to the tokens.
MatrixTextReader::AutoResult readOneRow(const std::string& text, CvxMatrixXd& read,
                                        const std::string& block)
{
    const Poco::StringTokenizer tokens(text, " \t");
    if (!zeroMatrixFromData(read, 1, static_cast<std::int64_t>(tokens.count()), block))
        return MatrixTextReader::AutoResult::Refused;
    for (std::size_t i = 0; i < tokens.count(); ++i)
    {
        const double value = Poco::NumberParser::parseFloat(tokens[i], '.', ',');
        if (!std::isfinite(value))
            throw Poco::SyntaxException("Not a valid floating-point number", tokens[i]);
        read(0, static_cast<Eigen::Index>(i)) = value;
    }
    return MatrixTextReader::AutoResult::Read;
}

} // namespace

FilterASCIIStringToMatrix::FilterASCIIStringToMatrix(const std::string& name)
    : MatrixTextReader(name, {"in", "out", "Read Size", "AutoSize", "Rows", "Cols"}, &readOneRow)
{
}

FilterMatrixToASCIIString::FilterMatrixToASCIIString(const std::string& name)
    : MatrixTextWriter(name, {"in", "out", "Precision", "Flag", "Coeff Separator", "Row Separator",
                              "Row Prefix", "Row Suffix", "Mat Prefix", "Mat Suffix", "Write Size",
                              0, 10, "Raw", "AlignCols", false})
{
}

} // namespace Blocks
} // namespace Weft
