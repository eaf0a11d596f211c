// Collects matrices on its numbered calibration inputs and, on "Save", writes
// them as the entries of a calibration file. All work happens in property
// callbacks, which the engine runs while no pass of the flow runs.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/SensorFile/InputBundleGroup.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/FileNameProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/RangeProperty.h"
#include "Weft/Core/ValueProperty.h"

#include <string>
#include <vector>

namespace Weft
{
namespace Blocks
{

class FilterCalibSensorFileWriter : public Core::Filter
{
public:
    using InputPinCvx = InputBundle;

    explicit FilterCalibSensorFileWriter(const std::string& name);
    ~FilterCalibSensorFileWriter() override;

    WEFT_BLOCK_TYPE(FilterCalibSensorFileWriter)
    void processData() override;

private:
    void onCalibPinsNumberChanged();
    void saveFile();

    Core::ValueProperty<bool> _binary;
    Core::FileNameProperty _fileName;
    Core::CommandProperty _save;
    Core::ValueProperty<unsigned int> _calibVersion;
    Core::RangeProperty<int> _calibPinsNumber;

    InputBundleGroup _calibPins;
    // The last matrix received on each calibration input; empty: none yet.
    std::vector<CvxMatrixXd> _lastCalibValues;
    unsigned int _calibPinCount = 0;
};

} // namespace Blocks
} // namespace Weft
