// The process environment as the SDK code changes it: the variable name an
// SDK is published under, and the one removal Poco lacks. Writes go through
// Poco::Environment, whose lock the engine's ${...} expansion reads under.
#pragma once

#include <optional>
#include <string>

namespace Hub
{

// "VLTN_SDK_" + the name trimmed, ASCII upper case, with ' ', '-' and '.' as
// '_', + "_PATH".
std::string makeSdkPathVariableName(const std::string& sdkName);

// Removes a variable under the lock Poco::Environment reads and writes with.
void unsetEnvironmentVariable(const std::string& name);

// The variable's value, or none when it is not set.
std::optional<std::string> findEnvironmentVariable(const std::string& name);

// Sets the variable to value, or removes it for none.
void restoreEnvironmentVariable(const std::string& name, const std::optional<std::string>& value);

} // namespace Hub
