// The HBX4090 board's device block: the Hubline device block of its board,
// without the SDK choice.
#pragma once

#include "Hub/BlockHBX.h"

namespace Hub
{

class BlockHBX4090 : public BlockHBX
{
public:
    WEFT_BLOCK_TYPE(BlockHBX4090)

    explicit BlockHBX4090(const std::string& name);
    ~BlockHBX4090() override;
};

} // namespace Hub
