// Receives one frame of a given id (data frames, pod serial numbers).
#pragma once

#include "Tidelink/Command.h"

#include <cstdint>

namespace Tidelink
{

class ReadFrameCommand : public Command
{
public:
    // The payload of length bytes goes to *output.
    ReadFrameCommand(const std::string& prefix, std::uint8_t id, int length, std::string* output);

    using Command::execute;
    // False at the first time-out, or after three frames of another id.
    bool execute(Poco::DeviceIO::Channel& channel, std::ostream& log) override;

private:
    std::string _prefix;
    std::uint8_t _id;
    int _length;
    std::string* _output;
};

} // namespace Tidelink
