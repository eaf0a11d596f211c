#include "Bench/ElementObserver.h"

namespace Bench
{

ElementObserver::~ElementObserver() = default;

} // namespace Bench
