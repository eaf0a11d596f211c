// The message of the exception of type E that call raises, or "(no failure)":
// the one helper of every layer's tests.
#pragma once

#include "FailureOf.h"

namespace Bench
{
namespace Testing
{

using TestSupport::failureOf;

} // namespace Testing
} // namespace Bench
