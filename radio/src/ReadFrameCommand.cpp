#include "Tidelink/ReadFrameCommand.h"

#include "Tidelink/ProtocolLog.h"

namespace Tidelink
{
namespace
{

constexpr int kFrames = 3;

} // namespace

ReadFrameCommand::ReadFrameCommand(const std::string& prefix, std::uint8_t id, int length,
                                   std::string* output)
    : _prefix(prefix), _id(id), _length(length), _output(output)
{
}

bool ReadFrameCommand::execute(Poco::DeviceIO::Channel& channel, std::ostream& log)
{
    for (int attempt = 0; attempt < kFrames; ++attempt)
    {
        std::string frame;
        if (!receive(frame, 1 + _length, channel, _prefix, log))
            return false;
        log << "RX";
        writeHexBytes(log, _prefix);
        writeHexBytes(log, frame);
        if (static_cast<std::uint8_t>(frame[0]) == _id)
        {
            if (_output)
                _output->assign(frame, 1, std::string::npos);
            // The stream is in hexadecimal mode since the bytes above.
            log << " [DATA_FRAME] id:" << static_cast<unsigned>(_id) << '\n';
            return true;
        }
        log << " (FAIL)\n";
    }
    return false;
}

} // namespace Tidelink
