// The base of the firmware generators of the device plug-ins.
#pragma once

#include "Hub/FirmwareGeneratorBase.h"

namespace Hub
{

class FirmwareGenerator : public FirmwareGeneratorBase
{
};

} // namespace Hub
