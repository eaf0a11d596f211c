// The collections a firmware project is described with.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace Hub
{

using FirmwareOptions = std::map<std::string, std::string>;
using FirmwareFileSet = std::set<std::string>;
using FirmwareDirectoryList = std::vector<std::string>;
using FirmwareArguments = std::vector<std::string>;

} // namespace Hub
