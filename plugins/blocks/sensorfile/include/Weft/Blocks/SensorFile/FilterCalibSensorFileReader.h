// Loads the calibration section of a sensor file and offers each entry, or
// the entries named by the user, as a matrix on an output pin of its own;
// "Flush" sends them. All work happens in property callbacks, which the
// engine runs while no pass of the flow runs.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/FileNameProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/ValueProperty.h"

#include "SensorFile/SensorFileConfig.h"
#include "SensorFile/SensorFileReader.h"

#include <memory>
#include <string>
#include <vector>

namespace Weft
{
namespace Blocks
{

class FilterCalibSensorFileReader : public Core::Filter
{
public:
    explicit FilterCalibSensorFileReader(const std::string& name);
    ~FilterCalibSensorFileReader() override;

    WEFT_BLOCK_TYPE(FilterCalibSensorFileReader)
    void processData() override;

private:
    using Pin = Core::OutputPin<CvxMatrixXd>;

    void onAutoDetectChanged();
    void parseCoefficientNames(const std::string& text);
    void onCoefficientNamesChanged();
    void onBinaryChanged();
    void loadFile();
    void flushPins();

    // Pins for the manual names, holding empty matrices; old links go.
    void createNamedPins();
    void offerAllEntries();
    void offerNamedEntries();

    Core::ValueProperty<bool> _autoDetect;
    Core::ValueProperty<std::string> _manualNames;
    Core::ValueProperty<bool> _binary;
    Core::FileNameProperty _loadFile;
    Core::CommandProperty _flush;
    Core::ValueProperty<unsigned int> _calibVersion;

    SensorFile::SensorFileReader _reader;
    SensorFile::SensorFileConfig _config;
    std::vector<std::unique_ptr<Pin>> _outputPins;
    std::vector<std::string> _coefficientNames;
    std::string _loadedPath;
    // A load was tried since "Binary" last changed.
    bool _loaded = false;
};

} // namespace Blocks
} // namespace Weft
