// The process environment put back after a test: one guard per test (a
// member of its fixture), whatever the SDK readers and the code under test
// export or remove meanwhile.
#pragma once

#include "HubTest/EnvironmentSnapshot.h"

namespace Bench
{
namespace Testing
{

using EnvironmentGuard = HubTest::EnvironmentSnapshot;

} // namespace Testing
} // namespace Bench
