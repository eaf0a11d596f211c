#include "Tidelink/ControllerFactory.h"

namespace Tidelink
{

ControllerFactory::~ControllerFactory() = default;

} // namespace Tidelink
