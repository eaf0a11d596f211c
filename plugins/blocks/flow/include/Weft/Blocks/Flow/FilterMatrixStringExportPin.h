// An export-pin block for matrix-and-text pairs whose pins carry a name of
// the user's choice, so that one sub-flow can export several of them.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/Flow/ExportPinBlock.h"

#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/ValueProperty.h"

#include <memory>
#include <mutex>
#include <string>
#include <utility>

namespace Weft
{
namespace Blocks
{

class FilterMatrixStringExportPin : public ExportPinBlock
{
public:
    using Pair = std::pair<CvxMatrixXd, std::string>;

    explicit FilterMatrixStringExportPin(const std::string& name);
    ~FilterMatrixStringExportPin() override;

    WEFT_BLOCK_TYPE(FilterMatrixStringExportPin)
    void processData() override;

private:
    static void checkPinsName(const std::string& name);
    void onPinsName();
    void onAutoRename();
    void onBlocking();

    // Guards the pins against a pass while they are rebuilt.
    std::mutex _mutex;
    bool _rebuilding = false;
    std::unique_ptr<Core::InputPin<Pair>> _in;
    std::unique_ptr<Core::OutputPin<Pair>> _out;
    Core::ValueProperty<std::string> _pinsName;
    Core::CommandProperty _autoRename;
    Core::ValueProperty<bool> _blocking;
};

} // namespace Blocks
} // namespace Weft
