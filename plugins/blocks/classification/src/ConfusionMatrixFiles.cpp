/*
 * Formats confusion matrices as text and replaces two files with such texts. The two public
 * formatters share one cell loop and differ in the callback that prints a cell; writeBoth takes
 * finished texts, so formatting is over before a file is touched.
 */
#include "ConfusionMatrixFiles.h"

#include "Util/System/AtomicFileWriter.h"

#include <Poco/Exception.h>

#include <cstdio>

namespace Classification
{

namespace
{

// The callback gets the buffer and its size and must leave a terminated string, as it is appended
// up to its null.
template <class Format> std::string matrixText(const CvxMatrixXd& m, Format format)
{
    std::string text;
    char cell[64];
    for (Eigen::Index i = 0; i < m.rows(); ++i)
    {
        for (Eigen::Index j = 0; j < m.cols(); ++j)
        {
            format(cell, sizeof cell, m(i, j));
            text += '\t';
            text += cell;
        }
        text += '\n';
    }
    text += '\n';
    return text;
}

} // namespace

std::string absoluteMatrixText(const CvxMatrixXd& counts)
{
    // The counts are whole numbers held as doubles, and "%6i" needs an int.
    return matrixText(counts, [](char* cell, std::size_t size, double value)
                      { std::snprintf(cell, size, "%6i ", static_cast<int>(value)); });
}

std::string relativeMatrixText(const CvxMatrixXd& ratios)
{
    // Values pass through float first, so the digits are those of the single precision value: 1/3
    // prints as " 0.333 ".
    return matrixText(
        ratios, [](char* cell, std::size_t size, double value)
        { std::snprintf(cell, size, "%6.3f ", static_cast<double>(static_cast<float>(value))); });
}

std::string writeBoth(const std::string& firstPath, const std::string& firstText,
                      const std::string& secondPath, const std::string& secondText)
{
    // Both files are written before either replaces its old version, so a
    // failure while writing leaves the pair as it was.
    try
    {
        Util::System::AtomicFileWriter first(firstPath);
        Util::System::AtomicFileWriter second(secondPath);
        first.write(firstText);
        second.write(secondText);
        first.commit();
        second.commit();
        return std::string();
    }
    catch (const Poco::Exception& e)
    {
        // Only Poco exceptions become a text; others, such as std::bad_alloc, reach the caller.
        return e.displayText();
    }
}

} // namespace Classification
