// Reads whatever bytes come, without a frame.
#pragma once

#include "Tidelink/Command.h"

namespace Tidelink
{

class ReadRawDataCommand : public Command
{
public:
    // Up to count bytes go to *output.
    ReadRawDataCommand(int count, std::string* output);

    using Command::execute;
    // Always true; the output is empty when nothing came.
    bool execute(Poco::DeviceIO::Channel& channel, std::ostream& log) override;

private:
    int _count;
    std::string* _output;
};

} // namespace Tidelink
