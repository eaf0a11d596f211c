// The driver's link callbacks joined to a hub model in process: a write
// reaches the model at once with the current time of Poco::DeviceIO::Clock,
// a read takes what the model has sent by now. Records each write.
#pragma once

#include "Hubline/DeviceHubline.h"
#include "RadioFake/DeviceModel.h"

#include <cstdint>
#include <string>
#include <vector>

namespace HublineFake
{

class InProcessLink
{
public:
    explicit InProcessLink(RadioFake::DeviceModel& model, std::uint32_t txCapacity = 128);

    // Read and write callbacks with this object as user, over its own buffers.
    DeviceHubline_link getLink();
    // Bytes the next reads return before anything the model sends.
    void inject(const std::string& bytes) { _inbound += bytes; }
    void setReadFailure(bool fail) { _readFailure = fail; }
    const std::vector<std::string>& getWrites() const { return _writes; }

private:
    static int32_t read(uint8_t* buffer, uint32_t capacity, void* user);
    static void write(const uint8_t* buffer, uint32_t length, void* user);

    RadioFake::DeviceModel& _model;
    std::string _inbound;
    std::vector<std::string> _writes;
    std::vector<std::uint8_t> _rx;
    std::vector<std::uint8_t> _tx;
    bool _readFailure = false;
};

} // namespace HublineFake
