// The data logger's recordings as a fixed profile of the sensor file format:
// their columns, calibration entries and calibration pins, what a reader
// accepts as such a recording, and how it takes the calibration values.
#pragma once

#include "Weft/Core/CvxMatrixXd.h"

#include "SensorFile/SensorFileConfig.h"

#include <cstddef>
#include <string>
#include <vector>

namespace Weft
{
namespace Blocks
{
namespace QRec2
{

// The calibration version every recording is written with; below it the
// columns carry the older types.
constexpr unsigned short kCalibVersion = 2;

struct ProfileColumn
{
    std::string name;
    int typeCode;
    // The type of recordings with a calibration version below kCalibVersion.
    int olderTypeCode;
};

// COUNT, ACCX to MAGZ, GYRX to GYRZ with the gyroscope, INFO last.
const std::vector<ProfileColumn>& profileColumns(bool gyro);

// "AccGain", "AccOffset", "MagGain", "MagOffset", "GyrGain", "GyrOffset".
const std::vector<std::string>& calibEntryNames();

// "3aGain", "3aOff", "3mGain", "3mOff", "3gGain", "3gOff": the pins of the
// calibration matrices, in the order of the entries.
const std::vector<std::string>& calibPinNames();

// Gains are 3 x 3, offsets 1 x 3; index in the order of calibPinNames.
bool hasCalibShape(std::size_t index, const CvxMatrixXd& value);
// Identity for a gain, zeros for an offset.
CvxMatrixXd defaultCalibMatrix(std::size_t index);

// Whether an opened file's configuration is a recording of the profile;
// gyro tells whether it has the gyroscope columns.
bool acceptsLayout(const SensorFile::SensorFileConfig& config, bool& gyro);

// Fills targets in order, each row-major, from the values of all
// calibration entries one after the other. Stops where the values end, so
// what is not reached keeps its value. Returns the count of values used.
std::size_t fillCalibration(const SensorFile::SensorFileConfig& config,
                            const std::vector<CvxMatrixXd*>& targets);

} // namespace QRec2
} // namespace Blocks
} // namespace Weft
