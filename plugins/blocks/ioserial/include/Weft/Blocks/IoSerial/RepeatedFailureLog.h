// Logs the failures of a block's port work without flooding the log: a
// failure is logged when it is the first since the port opened or since the
// last pass that worked; while it repeats the block stays quiet.
#pragma once

#include "Weft/Core/Filter.h"

#include <exception>

namespace Weft
{
namespace Blocks
{

class RepeatedFailureLog
{
public:
    explicit RepeatedFailureLog(const Core::Filter& block);

    // Logs "Filter <name>: <what failed>" at error level unless a failure
    // was logged since the last success or restart.
    void failed(std::exception_ptr failure);
    // The next failure is logged again.
    void succeeded() { _quiet = false; }
    void restart() { _quiet = false; }

private:
    const Core::Filter& _block;
    bool _quiet = false;
};

} // namespace Blocks
} // namespace Weft
