// Forwards the value held on its input when a user executes "Send": once per
// "Send" in impulse mode, otherwise in every pass until the next "Send".
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/ValueProperty.h"

namespace Weft
{
namespace Blocks
{

class FilterUserTrigger : public Core::Filter
{
public:
    explicit FilterUserTrigger(const std::string& name);

    WEFT_BLOCK_TYPE(FilterUserTrigger)
    void processData() override;

private:
    // Both run with the flow paused.
    void onImpulse() { _impulseFlag = _impulse.unsafeGet(); }
    void onSend() { _sendFlag = !_sendFlag; }

    Core::OutputPin<CvxMatrixXd> _out;
    Core::InputPin<CvxMatrixXd> _in;
    Core::ValueProperty<bool> _impulse;
    Core::CommandProperty _send;
    bool _impulseFlag = false;
    bool _sendFlag = false;
};

} // namespace Blocks
} // namespace Weft
