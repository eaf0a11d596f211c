/*
 * Pairs a step function's raw pointer with the handler for its pin counts. After a set that throws
 * or gets a null function, neither is held.
 */
#include "Weft/Blocks/CSharedLib/StepFunctionCall.h"

#include <Poco/Bugcheck.h>
#include <Poco/Exception.h>

namespace Weft
{
namespace Blocks
{
namespace CSharedLib
{

void StepFunctionCall::set(void* function, int inputs, int outputs)
{
    _handler.reset();
    _function = nullptr;
    if (!function)
        return;
    _handler = makeSignatureHandler(inputs, outputs);
    if (!_handler)
        throw Poco::NotImplementedException("number of I/O not supported yet");
    // Stored last, so that an unsupported shape leaves no pointer behind.
    _function = function;
}

int StepFunctionCall::call(const double* const* inputs, double* const* outputs) const
{
    // Throws when no function is set.
    poco_check_ptr(_handler.get());
    return _handler->call(_function, inputs, outputs);
}

} // namespace CSharedLib
} // namespace Blocks
} // namespace Weft
