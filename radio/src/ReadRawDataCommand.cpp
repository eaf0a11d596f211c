#include "Tidelink/ReadRawDataCommand.h"

#include "Tidelink/ProtocolLog.h"

#include <Poco/Bugcheck.h>

namespace Tidelink
{

ReadRawDataCommand::ReadRawDataCommand(int count, std::string* output)
    : _count(count), _output(output)
{
}

bool ReadRawDataCommand::execute(Poco::DeviceIO::Channel& channel, std::ostream& log)
{
    poco_check_ptr(_output);
    channel.readString(*_output, _count);
    log << "RX: [READ_RAW_DATA]\n";
    if (!_output->empty())
    {
        log << "RX";
        writeHexBytes(log, *_output);
        log << '\n';
    }
    return true;
}

} // namespace Tidelink
