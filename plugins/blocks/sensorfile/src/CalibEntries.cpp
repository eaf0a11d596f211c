/*
 * Moves calibration matrices between a block's numbered inputs and the entries of a sensor file
 * configuration. On the way in, the type chosen for an input decides whether its matrix is stored
 * as doubles or as 32-bit integers; on the way out, both kinds become double matrices. The last
 * values belong to the caller, so a matrix received once is used again in later calls.
 */
#include "Weft/Blocks/SensorFile/CalibEntries.h"

#include "Weft/Blocks/NameList.h"

#include <Poco/Exception.h>

#include <cmath>
#include <limits>

namespace Weft
{
namespace Blocks
{

namespace
{

// Truncated toward zero; a number beyond the range is held at the nearest
// end and NaN is 0, where a plain cast would be undefined.
SensorFile::CvxMatrixXi toInt32(const CvxMatrixXd& value)
{
    return value
        .unaryExpr(
            [](double element) -> std::int32_t
            {
                if (std::isnan(element))
                    return 0;
                // Both limits are exact as doubles, so 3e9 gives 2147483647, while -2.7 passes
                // both tests and is cut to -2.
                if (element <= std::numeric_limits<std::int32_t>::min())
                    return std::numeric_limits<std::int32_t>::min();
                if (element >= std::numeric_limits<std::int32_t>::max())
                    return std::numeric_limits<std::int32_t>::max();
                return static_cast<std::int32_t>(element);
            })
        .eval();
}

} // namespace

const InputBundle::Names& calibInputNames()
{
    static const InputBundle::Names names = {"calibInput#", "CalibColNames#", "CalibColTypes#"};
    return names;
}

// The order matters: addCalibEntries switches on the index, 0 for doubles and 1 for integers.
const std::vector<std::string>& calibTypeNames()
{
    static const std::vector<std::string> names = {"DOUBLE", "INT32"};
    return names;
}

void addCalibEntries(InputBundleGroup& inputs, std::vector<CvxMatrixXd>& lastValues,
                     SensorFile::SensorFileConfig& config, const std::string& typeError)
{
    // Only grows; a new slot is an empty matrix, which the loop skips until its input delivers.
    if (lastValues.size() < inputs.size())
        lastValues.resize(inputs.size());
    for (std::size_t k = 0; k < inputs.size(); ++k)
    {
        Core::InputPin<CvxMatrixXd>& pin = inputs[k].pin();
        if (!pin.isAttached())
            continue;
        // A value that came after the last use is the newest.
        if (pin.updateData())
            lastValues[k] = pin.data(true);
        const CvxMatrixXd& value = lastValues[k];
        if (value.size() == 0)
            continue;
        const std::string name = firstName(inputs[k].nameProperty().get());
        switch (inputs[k].typeProperty().get())
        {
        case 0:
            config.addCalibData(name, value);
            break;
        case 1:
            config.addCalibData(name, toInt32(value));
            break;
        default:
            // Entries added for earlier inputs stay in config when this throws.
            throw Poco::DataFormatException(typeError);
        }
    }
}

CvxMatrixXd calibMatrix(const SensorFile::CalibDataBase& entry)
{
    if (const CvxMatrixXd* doubles = SensorFile::doublesOf(entry))
        return *doubles;
    // Every 32-bit integer fits a double exactly, so the cast loses nothing.
    if (const SensorFile::CvxMatrixXi* integers = SensorFile::integersOf(entry))
        return integers->cast<double>();
    throw Poco::DataFormatException("Data type format is not supported!");
}

} // namespace Blocks
} // namespace Weft
