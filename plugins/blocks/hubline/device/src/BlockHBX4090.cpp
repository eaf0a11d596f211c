#include "Hub/BlockHBX4090.h"

namespace Hub
{

BlockHBX4090::BlockHBX4090(const std::string& name) : BlockHBX(name) {}

BlockHBX4090::~BlockHBX4090() = default;

} // namespace Hub
