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

// A logger of its own name ("Tidelink." and a process-wide number), so that
// any number of protocols may log at once, each to its file.
Poco::Logger* createLogger(const std::string& path);
// Removes that logger from Poco's registry; nothing for null.
void destroyLogger(Poco::Logger* logger);

} // namespace Tidelink
