// The HBX4048 board's device block: the Hubline device block of its board,
// without the SDK choice.
#pragma once

#include "Hub/BlockHBX.h"

namespace Hub
{

class BlockHBX4048 : public BlockHBX
{
public:
    WEFT_BLOCK_TYPE(BlockHBX4048)

    explicit BlockHBX4048(const std::string& name);
    ~BlockHBX4048() override;
};

} // namespace Hub
