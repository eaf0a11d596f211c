#include "Hub/BlockKX5170.h"

#include "Hub/DeviceClientKx5170.h"

namespace Hub
{

BlockKX5170::BlockKX5170(const std::string& name) : BlockKX51xx(name, ".flash.m0.bin") {}

std::unique_ptr<DeviceClient> BlockKX5170::createDeviceClient(HostAdapterClient& adapter)
{
    const std::string flash = getFlashImagePath();
    const std::string sram = resolveFirmwareImage(".sram.m0.bin");
    const std::string kpx4 = resolveFirmwareImage(".sram.kpx4.bin");
    return std::make_unique<DeviceClientKx5170>(adapter, flash, sram, kpx4, true);
}

} // namespace Hub
