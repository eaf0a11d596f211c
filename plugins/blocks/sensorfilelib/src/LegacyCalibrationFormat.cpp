/*
 * Writes calibration matrices as one plain run of doubles and, on reading, cuts such a run into
 * named matrices again. Both readers collect the values and hand them to addBlocks(), which
 * creates the entries. CalibrationFormat handles size, date and version first, and valueCount()
 * relies on the _calibSize it has stored by then.
 */
#include "LegacyCalibrationFormat.h"

#include "SensorFile/BinaryFields.h"
#include "SensorFile/TextFields.h"

namespace SensorFile
{
namespace
{

const std::size_t gainSize = 9;
const std::size_t offsetSize = 3;
// Three pairs of 9 + 3 values, 36 in all; the readers keep no more than this, however large the
// stated count is.
const std::size_t maxValues = 3 * (gainSize + offsetSize);

} // namespace

// An entry that holds neither matrix type counts as 0 elements.
std::uint64_t LegacyCalibrationFormat::elementCount(const CalibDataBase& entry)
{
    if (const CvxMatrixXd* doubles = doublesOf(entry))
        return static_cast<std::uint64_t>(doubles->size());
    const CvxMatrixXi* integers = integersOf(entry);
    return integers ? static_cast<std::uint64_t>(integers->size()) : 0;
}

void LegacyCalibrationFormat::writeBinary(const SensorFileConfig& config, std::ostream& stream)
{
    FieldWriter out(stream);
    for (const auto& entry : config._calibData)
        if (const CvxMatrixXd* doubles = doublesOf(*entry))
            for (Eigen::Index i = 0; i < doubles->size(); ++i)
                out.f64(doubles->data()[i]);
}

void LegacyCalibrationFormat::writeText(const SensorFileConfig& config, std::ostream& stream)
{
    stream << "Number of Calibration data:\t" << valueCount(config) << "\t\n";
    for (const auto& entry : config._calibData)
        if (const CvxMatrixXd* doubles = doublesOf(*entry))
            writeRows(*doubles, stream);
}

void LegacyCalibrationFormat::writeRows(const CvxMatrixXd& matrix, std::ostream& stream)
{
    for (Eigen::Index r = 0; r < matrix.rows(); ++r)
    {
        for (Eigen::Index c = 0; c < matrix.cols(); ++c)
            stream << formatGeneral(matrix(r, c)) << '\t';
        stream << '\n';
    }
}

// Format 0x0100 has a one-byte version, so its values start a byte earlier.
std::uint64_t LegacyCalibrationFormat::valueCount(const SensorFileConfig& config)
{
    // A size of 128 gives (128 - 32) / 8 = 12 values. Format 0x0100 gives (128 - 31) / 8 = 12 as
    // well, since the division drops the odd byte.
    const std::uint64_t start =
        config.getSectionVersion(SensorFileConfig::CalibSection) == 0x0100 ? 31 : 32;
    // The comparison keeps the unsigned subtraction from wrapping round to a huge count when the
    // size is too small.
    return config._calibSize < start ? 0 : (config._calibSize - start) / 8;
}

bool LegacyCalibrationFormat::readBinary(SensorFileConfig& config, std::istream& stream,
                                         FieldReader& in)
{
    const bool wordSwapped = config.getSectionVersion(SensorFileConfig::CalibSection) == 0x8101;
    const std::uint64_t count = valueCount(config);
    std::vector<double> values;
    // The count is not trusted: the values end with the stream. Values past
    // the last block are read only to reach the end of the section.
    for (std::uint64_t i = 0; i < count; ++i)
    {
        const double value = wordSwapped ? in.wordSwappedDouble() : in.f64();
        if (!stream)
            break;
        if (i < maxValues)
            values.push_back(value);
    }
    addBlocks(config, values);
    return true;
}

bool LegacyCalibrationFormat::readText(SensorFileConfig& config, std::istream& stream)
{
    skipWords(stream, 4);
    std::uint64_t count = 0;
    stream >> count;
    std::vector<double> values;
    for (std::uint64_t i = 0; i < count; ++i)
    {
        double value = 0.0;
        // The first value that cannot be read ends the loop, so a count that is too large only
        // yields fewer values.
        if (!readLimitedNumber(stream, value, kMaxFieldLength, "a calibration value"))
            break;
        if (i < maxValues)
            values.push_back(value);
    }
    addBlocks(config, values);
    return true;
}

void LegacyCalibrationFormat::addBlocks(SensorFileConfig& config, const std::vector<double>& values)
{
    const bool wordSwapped = config.getSectionVersion(SensorFileConfig::CalibSection) == 0x8101;
    std::size_t at = 0;
    for (int block = 0; block < 6; ++block)
    {
        const bool gain = block % 2 == 0;
        const std::size_t size = gain ? gainSize : offsetSize;
        // Only whole blocks are used: 20 values give Gain1 (9) and Offset1 (3), and the 8 left
        // over are dropped. at never passes values.size(), so the subtraction cannot wrap.
        if (values.size() - at < size)
            break;
        CvxMatrixXd matrix(gain ? 3 : 1, 3);
        for (std::size_t i = 0; i < size; ++i)
            matrix.data()[i] = values[at + i];
        at += size;
        if (gain && wordSwapped)
        {
            // Gains are stored column after column; the first is doubled on reading.
            matrix.transposeInPlace();
            if (block == 0)
                matrix *= 2.0;
        }
        // Blocks 0 and 1 get number 1, blocks 2 and 3 number 2, blocks 4 and 5 number 3.
        config.addCalibData((gain ? "Gain" : "Offset") + std::to_string(block / 2 + 1), matrix);
    }
    // This layout stores no entry count, so it is taken from the blocks that were added.
    config._calibEntryCount = config._calibData.size();
}

} // namespace SensorFile
