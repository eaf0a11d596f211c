/*
 * Rejects settings whose matrices have the wrong size, before fixed 4- and 6-element arithmetic
 * relies on them. Checks run in order and the first mismatch throws, with a message naming the
 * file, the key and both shapes.
 */
#include "Orientation/AgmSettingsCheck.h"

#include <Poco/Exception.h>

namespace
{

std::string shape(const CvxMatrixXd& m)
{
    return std::to_string(m.rows()) + " x " + std::to_string(m.cols());
}

void checkShape(const CvxMatrixXd& m, Eigen::Index rows, Eigen::Index cols, const char* key,
                const std::string& path)
{
    // Both dimensions must match exactly, so a 1 x 4 row is refused where a 4 x 1 column is
    // expected.
    if (m.rows() != rows || m.cols() != cols)
        throw Poco::DataFormatException("Settings file '" + path + "': '" + key + "' is " +
                                        shape(m) + ", expected " + std::to_string(rows) + " x " +
                                        std::to_string(cols));
}

} // namespace

void checkSettingsShapes(const AgmProblemBase& problem, const std::string& path)
{
    const CvxMatrixXd state = problem.getInitialState();
    checkShape(state, 4, 1, "**XhatKK", path);
    // A zero quaternion has no direction and cannot be scaled to unit length. The tolerance of 0
    // refuses only exact zeros, and the shape check comes first so that an empty matrix is
    // reported by its size.
    if (state.isZero(0))
        throw Poco::DataFormatException("Settings file '" + path +
                                        "': '**XhatKK' is a zero 4 x 1, expected a non-zero 4 x 1");
    checkShape(problem.getInitialCovarianceFactor(), 4, 4, "**Pf", path);
    checkShape(problem.getQd(), 4, 4, "**Qd", path);
    checkShape(problem.getRddyn(), 6, 6, "**Rddyn", path);
    checkShape(problem.getRdstat(), 6, 6, "**Rdstat", path);
}
