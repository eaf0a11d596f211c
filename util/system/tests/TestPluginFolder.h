// The build's folder of the libraries and plug-ins the tests build.
#pragma once

#include <string>

namespace TestSupport
{

std::string testPluginFolder();

} // namespace TestSupport
