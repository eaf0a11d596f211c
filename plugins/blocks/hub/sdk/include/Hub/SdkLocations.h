// Where the sensor-hub SDK (headers, libraries, firmware images, the
// flashing tool) is found, from the environment. The variables are read and
// set only through Poco::Environment, whose lock the engine's ${...}
// expansion shares, so flow workers never race a change.
#pragma once

#include <string>

namespace Hub
{

// Every '\' turned into '/'.
std::string toForwardSlashPath(std::string path);

// VLTN_DEVICE_SDK_ROOT_DIR, else VLTN_KESTREL_HOME, else "../kestrel/" next to
// the application folder.
std::string getSdkRootDirectory();

// Sets VLTN_CURRENT_SDK_PATH when it is not set: to the chip's own SDK
// variable (VLTN_DEVICE_<chip>_SDK_DIR), else to <root>/devices/<chip>/<version>.
void initCurrentSdkPath(const std::string& chip, const std::string& version);

// VLTN_CURRENT_SDK_PATH with forward slashes; Poco::NotFoundException when unset.
std::string getCurrentSdkPath();

// The flashing tool under directory: true and its path when it exists.
bool findOpenOcdTool(const std::string& directory, std::string& path);

// The name (without folder) of the first file in directory, in ascending text
// order, whose name ends with suffix ignoring case; "" when there is none.
std::string findFirmwareImage(const std::string& directory, const std::string& suffix);

} // namespace Hub
