// A register image tied to the protocol it is written and read through and
// to the command codes of its kind of device.
#pragma once

#include "Tidelink/MemoryOwner.h"

#include <cstdint>

namespace Tidelink
{

class Protocol;

class Hardware : public MemoryOwner
{
public:
    // The protocol is not owned and must outlive the device.
    Hardware(Protocol* protocol, std::uint8_t writeCode, std::uint8_t readCode);

    Protocol* getProtocol() const { return _protocol; }

    // Up to tries runs of one write; success marks the register in sync.
    // Raises Poco::IOException "Could not write register: <hex address>" when
    // none succeeded (tries 0 sends nothing). Channel errors pass through.
    void writeRegister(Register& reg, int tries, bool expectReply);
    // Up to tries runs of one read; success sets the value and read-back of
    // every field. Raises Poco::IOException "Could not read register: <hex address>".
    Register& readRegister(Register& reg, int tries);

private:
    Protocol* _protocol;
    std::uint8_t _writeCode;
    std::uint8_t _readCode;
};

} // namespace Tidelink
