// Writes the matrices on its six inputs as the data logger's calibration
// file when "Save File" is set; an input without a value, or with another
// element count than its field, gives the identity gain or zero offset. All
// work happens in property callbacks, which the engine runs while no pass of
// the flow runs.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/FileNameProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/ValueProperty.h"

#include <memory>
#include <string>
#include <vector>

namespace Weft
{
namespace Blocks
{

class FilterQRec2CalibWriter : public Core::Filter
{
public:
    explicit FilterQRec2CalibWriter(const std::string& name);
    ~FilterQRec2CalibWriter() override;

    WEFT_BLOCK_TYPE(FilterQRec2CalibWriter)
    void processData() override;

private:
    using Pin = Core::InputPin<CvxMatrixXd>;

    void saveFile();

    // "3aGain", "3aOff", "3mGain", "3mOff", "3gGain", "3gOff".
    std::vector<std::unique_ptr<Pin>> _pins;
    Core::FileNameProperty _saveFile;
    Core::ValueProperty<short> _version;
};

} // namespace Blocks
} // namespace Weft
