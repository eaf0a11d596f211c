/*
 * Describes the column layout and calibration entries that a recording must have to count as this
 * format. acceptsLayout() checks a file's configuration against profileColumns() and reports
 * whether it has gyroscope columns; fillCalibration() then spreads the file's calibration values
 * over the caller's matrices. Even calibration indices are gains and odd ones are offsets, an
 * order the name lists share.
 */
#include "Weft/Blocks/SensorFile/QRec2Profile.h"

#include "Weft/Blocks/SensorFile/CalibEntries.h"

#include <algorithm>

namespace Weft
{
namespace Blocks
{
namespace QRec2
{

namespace
{

constexpr int kUint16 = 13;
constexpr int kInt16 = 14;
constexpr int kUint8 = 11;
constexpr int kOlderUnsignedShort = 4;
constexpr int kOlderShort = 5;
constexpr int kOlderBool = 10;

std::vector<ProfileColumn> makeProfileColumns(bool gyro)
{
    // The order matters, because acceptsLayout() compares column by column.
    std::vector<ProfileColumn> columns = {{"COUNT", kUint16, kOlderUnsignedShort}};
    std::vector<std::string> sensors = {"ACCX", "ACCY", "ACCZ", "MAGX", "MAGY", "MAGZ"};
    if (gyro)
        sensors.insert(sensors.end(), {"GYRX", "GYRY", "GYRZ"});
    for (const std::string& name : sensors)
        columns.push_back({name, kInt16, kOlderShort});
    columns.push_back({"INFO", kUint8, kOlderBool});
    return columns;
}

} // namespace

const std::vector<ProfileColumn>& profileColumns(bool gyro)
{
    // Built once on first use, so the returned reference stays valid for later callers.
    static const std::vector<ProfileColumn> withGyro = makeProfileColumns(true);
    static const std::vector<ProfileColumn> withoutGyro = makeProfileColumns(false);
    return gyro ? withGyro : withoutGyro;
}

const std::vector<std::string>& calibEntryNames()
{
    static const std::vector<std::string> names = {"AccGain",   "AccOffset", "MagGain",
                                                   "MagOffset", "GyrGain",   "GyrOffset"};
    return names;
}

const std::vector<std::string>& calibPinNames()
{
    static const std::vector<std::string> names = {"3aGain", "3aOff",  "3mGain",
                                                   "3mOff",  "3gGain", "3gOff"};
    return names;
}

bool hasCalibShape(std::size_t index, const CvxMatrixXd& value)
{
    const bool gain = index % 2 == 0;
    // A gain is 3x3 and an offset is a 1x3 row; a 3x1 column is refused.
    return value.rows() == (gain ? 3 : 1) && value.cols() == 3;
}

CvxMatrixXd defaultCalibMatrix(std::size_t index)
{
    if (index % 2 == 0)
        return CvxMatrixXd::Identity(3, 3);
    return CvxMatrixXd::Zero(1, 3);
}

bool acceptsLayout(const SensorFile::SensorFileConfig& config, bool& gyro)
{
    const unsigned count = config.getColumnCount();
    // COUNT, 6 sensor columns and INFO make 8; the three gyroscope columns make 11.
    if (count != 8 && count != 11)
        return false;
    const unsigned entries = config.getCalibCount();
    if (entries != 0 && entries != 4 && entries != 6)
        return false;
    // Set before the columns are compared, so gyro may have changed even when the answer is false.
    gyro = count == 11;
    const bool older = config.getCalibVersion() < kCalibVersion;
    const std::vector<ProfileColumn>& expected = profileColumns(gyro);
    for (unsigned i = 0; i < count; ++i)
    {
        const SensorFile::Column& column = config.getColumn(i);
        // Files below kCalibVersion carry other type codes for the same columns, such as 4 instead
        // of 13 for COUNT.
        const int type = older ? expected[i].olderTypeCode : expected[i].typeCode;
        if (column.getName() != expected[i].name || column.getTypeCode() != type)
            return false;
    }
    return true;
}

std::size_t fillCalibration(const SensorFile::SensorFileConfig& config,
                            const std::vector<CvxMatrixXd*>& targets)
{
    std::vector<double> values;
    for (unsigned i = 0; i < config.getCalibCount(); ++i)
    {
        // Entries are joined into one run of numbers, so their borders need not match those of the
        // targets.
        const CvxMatrixXd entry = calibMatrix(config.getCalibData(i));
        values.insert(values.end(), entry.data(), entry.data() + entry.size());
    }
    std::size_t used = 0;
    for (CvxMatrixXd* target : targets)
    {
        // Targets must have their size already. When the values run out, the rest of the targets
        // keep what they held: 12 values fill a 9 and a 3, and a third target is untouched.
        const std::size_t count =
            std::min(static_cast<std::size_t>(target->size()), values.size() - used);
        std::copy_n(values.begin() + static_cast<std::ptrdiff_t>(used), count, target->data());
        used += count;
    }
    return used;
}

} // namespace QRec2
} // namespace Blocks
} // namespace Weft
