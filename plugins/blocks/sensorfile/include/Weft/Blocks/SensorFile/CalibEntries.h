// Calibration entries between blocks and sensor files: the matrices of the
// calibration inputs as entries of a configuration, and an entry as the
// matrix of doubles an output pin carries.
#pragma once

#include "Weft/Blocks/SensorFile/InputBundleGroup.h"
#include "Weft/Core/CvxMatrixXd.h"

#include "SensorFile/CalibData.h"
#include "SensorFile/SensorFileConfig.h"

#include <string>
#include <vector>

namespace Weft
{
namespace Blocks
{

// The names of the numbered calibration inputs, without their number.
const InputBundle::Names& calibInputNames();

// The labels of a calibration input's type: an entry of doubles or of int32.
const std::vector<std::string>& calibTypeNames();

// Adds one entry per linked calibration input that holds, or once held, a
// matrix with elements; named with the first name of its name property.
// lastValues remembers each input's last matrix across calls. A type index
// outside the labels throws Poco::DataFormatException(typeError).
void addCalibEntries(InputBundleGroup& inputs, std::vector<CvxMatrixXd>& lastValues,
                     SensorFile::SensorFileConfig& config, const std::string& typeError);

// Integers are converted. Poco::DataFormatException "Data type format is not
// supported!" for another element type.
CvxMatrixXd calibMatrix(const SensorFile::CalibDataBase& entry);

} // namespace Blocks
} // namespace Weft
