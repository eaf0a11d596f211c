// Waits for something running flows must bring about. The bound is generous,
// since a correct run takes milliseconds: it only keeps a fault from hanging
// the test.
#pragma once

#include <functional>

namespace Bench
{
namespace Testing
{

// True as soon as condition holds; false when it still does not after ten
// seconds.
bool eventually(const std::function<bool()>& condition);

} // namespace Testing
} // namespace Bench
