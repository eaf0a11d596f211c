#include "Hub/BlockKX5130.h"

#include "Hub/DeviceClientKx513x.h"

namespace Hub
{

BlockKX5130::BlockKX5130(const std::string& name) : BlockKX51xx(name, ".flash.m0.bin") {}

std::unique_ptr<DeviceClient> BlockKX5130::createDeviceClient(HostAdapterClient& adapter)
{
    const std::string flash = getFlashImagePath();
    const std::string kpx3 = resolveFirmwareImage(".sram.kpx3.bin");
    const std::string kpx4 = resolveFirmwareImage(".sram.kpx4.bin");
    return std::make_unique<DeviceClientKx513x>(adapter, flash, kpx3, kpx4, true);
}

} // namespace Hub
