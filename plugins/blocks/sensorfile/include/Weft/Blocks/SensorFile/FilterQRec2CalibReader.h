// Reads the data logger's calibration file when "Load File" is set and sends
// its gains and offsets on six output pins; "Flush" sends them again. All
// work happens in property callbacks, which the engine runs while no pass of
// the flow runs.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/FileNameProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/ValueProperty.h"

#include <memory>
#include <string>
#include <vector>

namespace Weft
{
namespace Blocks
{

class QRec2CalibFile;

class FilterQRec2CalibReader : public Core::Filter
{
public:
    explicit FilterQRec2CalibReader(const std::string& name);
    ~FilterQRec2CalibReader() override;

    WEFT_BLOCK_TYPE(FilterQRec2CalibReader)
    void processData() override;

private:
    using Pin = Core::OutputPin<CvxMatrixXd>;

    void loadFile();
    void flushCalibration();
    void resetCalibration();
    void show(const QRec2CalibFile& file);

    // "3aGain", "3aOff", "3mGain", "3mOff", "3gGain", "3gOff".
    std::vector<std::unique_ptr<Pin>> _pins;
    Core::FileNameProperty _loadFile;
    Core::ValueProperty<unsigned int> _version;
    Core::ValueProperty<std::string> _dateTime;
    Core::CommandProperty _flush;
};

} // namespace Blocks
} // namespace Weft
