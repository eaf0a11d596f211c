// The reset request of a stateful block: set from any thread (a command, a
// property change, a value on a reset input), served and cleared by the
// flow's worker at its next sample.
#pragma once

#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/InputPin.h"

#include <atomic>

namespace ArrayBlocks
{

class ResetRequest
{
public:
    // A callback for command and property changes.
    void request() { _requested = true; }
    // True once per request.
    bool take() { return _requested.exchange(false); }

    // A value that is not empty and does not start with 0 (NaN does not).
    static bool isResetValue(const CvxMatrixXd& value)
    {
        return value.size() > 0 && !(value(0, 0) == 0.0);
    }

    // Takes the value held on the pin, if any, and requests a reset for a
    // reset value.
    void readInput(Weft::Core::InputPin<CvxMatrixXd>& pin)
    {
        if (pin.updateData() && isResetValue(pin.data(true)))
            request();
    }

private:
    std::atomic<bool> _requested{false};
};

} // namespace ArrayBlocks
