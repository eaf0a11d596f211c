// The protocol log file: one line per logged message, "[hh:mm:ss.mmm] "
// (UTC) and the message text.
#pragma once

#include <string>

namespace Poco
{
class Logger;
}

namespace Tidelink
{

// The environment variable whose value "1", when a block is made, switches
// its protocol log on ("tidelink.log"); every radio block reads this name.
inline constexpr const char* kProtocolLogVariable = "CALVEX_TIDELINK_LOG";
inline constexpr const char* kDefaultProtocolLogFile = "tidelink.log";

// A logger of its own name ("Tidelink." and a process-wide number), so that
// any number of protocols may log at once, each to its file.
Poco::Logger* createLogger(const std::string& path);
// Removes that logger from Poco's registry; nothing for null.
void destroyLogger(Poco::Logger* logger);

} // namespace Tidelink
