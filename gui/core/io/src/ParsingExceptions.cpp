/*
 * Defines the exceptions by which ProjectReader skips one element or ignores the remaining
 * document.
 */
#include "Bench/ParsingExceptions.h"

#include <typeinfo>

namespace Bench
{

POCO_IMPLEMENT_EXCEPTION(ParsingErrorException, Poco::Exception, "Error exception")
POCO_IMPLEMENT_EXCEPTION(ParsingAbortException, Poco::Exception, "Abort exception")

} // namespace Bench
