// The KX5130's device block: the KX51xx block with the KX5130 client, the
// FLASH image and the two KPX images found beside it (".sram.kpx3.bin",
// ".sram.kpx4.bin").
#pragma once

#include "Hub/BlockKX51xx.h"
#include "Weft/Blocks/BlockType.h"

namespace Hub
{

class BlockKX5130 : public BlockKX51xx
{
public:
    WEFT_BLOCK_TYPE(BlockKX5130)

    explicit BlockKX5130(const std::string& name);

    std::unique_ptr<DeviceClient> createDeviceClient(HostAdapterClient& adapter) override;
};

} // namespace Hub
