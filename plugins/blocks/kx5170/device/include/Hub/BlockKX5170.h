// The KX5170's device block: the KX51xx block with the KX5170 client and
// its images beside the FLASH image (".flash.m0.bin").
#pragma once

#include "Hub/BlockKX51xx.h"
#include "Weft/Blocks/BlockType.h"

namespace Hub
{

class BlockKX5170 : public BlockKX51xx
{
public:
    WEFT_BLOCK_TYPE(BlockKX5170)

    explicit BlockKX5170(const std::string& name);

    std::unique_ptr<DeviceClient> createDeviceClient(HostAdapterClient& adapter) override;
};

} // namespace Hub
