// Route texts by a selector to one of several numbered outputs, or from one
// of several numbered inputs. Every set of the count rebuilds all numbered
// pins, dropping their links.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/NumberedPins.h"

#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/RangeProperty.h"

#include <mutex>
#include <string>

namespace Weft
{
namespace Blocks
{

class FilterStringDemux : public Core::Filter
{
public:
    explicit FilterStringDemux(const std::string& name);
    WEFT_BLOCK_TYPE(FilterStringDemux)
    void processData() override;

private:
    void onOutputNumber();

    Core::InputPin<CvxMatrixXd> _selector;
    Core::InputPin<std::string> _string;
    Core::RangeProperty<int> _outputNumber;
    // Held by a pass while it sends, and by the count callback while it
    // rebuilds the outputs, so a pass never touches a deleted pin.
    std::mutex _mutex;
    NumberedPins<Core::OutputPin<std::string>> _outputs;
    int _index = 0;
};

class FilterStringMux : public Core::Filter
{
public:
    explicit FilterStringMux(const std::string& name);
    WEFT_BLOCK_TYPE(FilterStringMux)
    void processData() override;

private:
    void onInputNumber();

    Core::InputPin<CvxMatrixXd> _selector;
    Core::OutputPin<std::string> _out;
    Core::RangeProperty<int> _inputNumber;
    // As in FilterStringDemux, for the inputs.
    std::mutex _mutex;
    NumberedPins<Core::InputPin<std::string>> _inputs;
    int _index = 0;
};

} // namespace Blocks
} // namespace Weft
