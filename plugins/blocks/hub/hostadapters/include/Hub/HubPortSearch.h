// Where a hub's USB serial port is looked for when none is named: the first
// cdc_acm tty the port list gives under the device root ("/" unless
// QB_SYSFS_ROOT names another). Shared by every adapter and client that
// searches, so there is one search.
#pragma once

#include <string>

namespace Hub
{

// The device path, or empty when there is none.
std::string findHubAcmPort();

} // namespace Hub
