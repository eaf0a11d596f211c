// Blocks that cut byte records into one matrix per format item, and pack
// matrices back into records. A new format is scanned and its values sized
// before anything changes, so a refused format leaves the block as it was.
#pragma once

#include "Weft/Blocks/BinaryFormat.h"
#include "Weft/Blocks/BlockType.h"

#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/EnumEnumProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/ValueProperty.h"

#include <Poco/Mutex.h>

#include <memory>
#include <string>
#include <vector>

namespace Weft
{
namespace Blocks
{

class FilterBinaryStringDecoder : public Core::Filter
{
public:
    // Label order is the flow file format; "row" reads column by column.
    enum EltOrder
    {
        Row,
        Col
    };

    explicit FilterBinaryStringDecoder(const std::string& name);

    WEFT_BLOCK_TYPE(FilterBinaryStringDecoder)
    void processData() override;

private:
    struct Pending
    {
        DecoderFormat format;
        std::vector<CvxMatrixXd> values;
    };

    // What a pass does for one item, chosen when the format or a setting
    // changes.
    struct Step
    {
        BinaryRunReader read = nullptr;
        double factor = 1.0;
        std::int32_t byteWidth = 0;
    };

    void checkFormat(const std::string& text);
    void reconfigure();
    void copySettings();
    void prepareSteps();

    Core::ValueProperty<std::string> _format;
    Core::ValueProperty<bool> _bigEndian;
    Core::EnumEnumProperty<EltOrder, std::string> _order;
    Core::InputPin<std::string> _input;
    std::vector<std::unique_ptr<Core::OutputPin<CvxMatrixXd>>> _outputs;
    std::vector<BinaryFormatItem> _items;
    std::int32_t _recordLength = 0;
    // Everything below is changed only by property callbacks, under the flow's
    // disabler lock, and read by passes, under its run lock.
    // "bigEndian" and "elementOrder" as a pass uses them, copied when either
    // is set so that a pass reads no property.
    bool _readBigEndian = false;
    bool _readColumnByColumn = true;
    // One per item, in order.
    std::vector<Step> _steps;
    // The format the validator accepted, taken by the change callback.
    std::unique_ptr<Pending> _pending;
};

class FilterBinaryStringFormater : public Core::Filter
{
public:
    enum EltOrder
    {
        Row,
        Col
    };

    explicit FilterBinaryStringFormater(const std::string& name);

    WEFT_BLOCK_TYPE(FilterBinaryStringFormater)
    void processData() override;

private:
    void checkFormat(const std::string& text);
    void reconfigure();

    Core::ValueProperty<std::string> _format;
    Core::ValueProperty<bool> _bigEndian;
    Core::EnumEnumProperty<EltOrder, std::string> _order;
    Core::OutputPin<std::string> _output;
    std::vector<std::unique_ptr<Core::InputPin<CvxMatrixXd>>> _inputs;
    std::vector<BinaryFormatItem> _items;
    Poco::FastMutex _mutex;
    bool _reconfiguring = false;
    std::unique_ptr<std::vector<BinaryFormatItem>> _pending;
};

} // namespace Blocks
} // namespace Weft
