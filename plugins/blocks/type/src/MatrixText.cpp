/*
 * Prints matrices as text and reads them back. Printing uses an Eigen format built ahead of time
 * from escaped layout texts; reading fills a matrix whose size comes from the caller or from the
 * front of the text. Both directions use the classic locale, so the decimal point does not depend
 * on the user's settings.
 */
#include "Weft/Blocks/MatrixText.h"

#include "Weft/Blocks/DataSizedMatrix.h"
#include "Weft/Blocks/EscapedText.h"

#include <cstdint>
#include <locale>
#include <sstream>

namespace Weft
{
namespace Blocks
{

Eigen::IOFormat makeMatrixTextFormat(int precision, bool alignCols, const MatrixTextLayout& layout)
{
    const std::string matSuffix = unescapeText(layout.matSuffix);
    Eigen::IOFormat format(precision, alignCols ? 0 : Eigen::DontAlignCols,
                           unescapeText(layout.coeffSeparator), unescapeText(layout.rowSeparator),
                           unescapeText(layout.rowPrefix), unescapeText(layout.rowSuffix),
                           unescapeText(layout.matPrefix), matSuffix);
    // Eigen leaves the indent out when columns are not aligned.
    const std::size_t lastLine = matSuffix.rfind('\n');
    // The indent is as wide as the last line of the suffix: "a\nbc" has size 4 with its newline at
    // 1, so 4 - 1 - 1 = 2 spaces.
    format.rowSpacer.assign(
        lastLine == std::string::npos ? matSuffix.size() : matSuffix.size() - lastLine - 1, ' ');
    return format;
}

void printMatrixText(std::string& out, const CvxMatrixXd& value, const Eigen::IOFormat& format,
                     bool writeSize, const std::string* emptyText)
{
    std::ostringstream text;
    text.imbue(std::locale::classic());
    if (writeSize)
        text << value.rows() << ' ' << value.cols() << ' ';
    if (value.size() == 0 && emptyText)
        text << *emptyText;
    else
        text << value.format(format);
    out = text.str();
}

bool readSizedMatrix(const std::string& text, bool readSize, int rows, int cols, CvxMatrixXd& out,
                     const std::string& block)
{
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    std::int64_t r = rows;
    std::int64_t c = cols;
    bool fromText = false;
    if (readSize)
    {
        // A count that does not parse leaves the caller's value in place. The stream has then
        // failed, so a later count and the values are not read either.
        const auto readCount = [&](std::int64_t& count)
        {
            std::int64_t read = 0;
            if (in >> read)
            {
                count = read;
                fromText = true;
            }
        };
        readCount(r);
        readCount(c);
        // This limit applies only once a count came from the text.
        if (fromText && (r < 0 || c < 0 || r > 65535 || c > 65535))
            return false;
    }
    if (!zeroMatrixFromData(out, r, c, block))
        return false;
    double value = 0.0;
    // Filling stops at the full size or at the first token that is no number; further text is
    // ignored and the remaining elements keep what zeroMatrixFromData gave them.
    for (Eigen::Index i = 0; i < out.size() && in >> value; ++i)
        out.data()[i] = value;
    return true;
}

void updateSizeWritability(const Core::ValueProperty<bool>& readSize,
                           const Core::ValueProperty<bool>& autoSize,
                           const Core::RangeProperty<int>& rows,
                           const Core::RangeProperty<int>& cols)
{
    // Either switch, when on, locks the size fields and the other switch; with both off all four
    // are writable.
    const bool sizeRead = readSize.get();
    const bool sizeAuto = autoSize.get();
    rows.setWritable(!sizeRead && !sizeAuto);
    cols.setWritable(!sizeRead && !sizeAuto);
    readSize.setWritable(!sizeAuto);
    autoSize.setWritable(!sizeRead);
}

} // namespace Blocks
} // namespace Weft
