#include "Hub/BlockHBX4048.h"

namespace Hub
{

BlockHBX4048::BlockHBX4048(const std::string& name) : BlockHBX(name) {}

BlockHBX4048::~BlockHBX4048() = default;

} // namespace Hub
