// Thrown by the project reader's element handlers after they have recorded
// their problem: the first skips the element and its subtree, the second
// ends the reading of the document.
#pragma once

#include "Bench/Export.h"

#include <Poco/Exception.h>

namespace Bench
{

POCO_DECLARE_EXCEPTION(BENCH_CORE_API, ParsingErrorException, Poco::Exception)
POCO_DECLARE_EXCEPTION(BENCH_CORE_API, ParsingAbortException, Poco::Exception)

} // namespace Bench
