/*
 * Turns the first failure of a run into one error line and drops the following ones until
 * succeeded() or restart() clears the flag.
 */
#include "Weft/Blocks/IoSerial/RepeatedFailureLog.h"

#include "Util/System/ExceptionText.h"
#include "Weft/Core/Weft.h"

namespace Weft
{
namespace Blocks
{

RepeatedFailureLog::RepeatedFailureLog(const Core::Filter& block) : _block(block) {}

void RepeatedFailureLog::failed(std::exception_ptr failure)
{
    if (_quiet)
        return;
    _quiet = true;
    Core::Weft::log().error() << "Filter " << _block.getName() << ": "
                              << Util::System::describeException(failure);
}

} // namespace Blocks
} // namespace Weft
