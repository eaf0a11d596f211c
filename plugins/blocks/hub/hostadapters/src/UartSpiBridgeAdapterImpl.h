// The bridge board's frames on the serial port: opening at one of two line
// rates, the information block, and register transfers with their answers.
// Every failure is logged at the driver's error level and reported as false.
#pragma once

#include "Hub/serial_port.h"
#include "Hub/serial_routines.h"

#include <array>
#include <cstdint>
#include <string>

namespace Hub
{

class UartSpiBridgeAdapterImpl
{
public:
    static constexpr int kHeader = 8;
    static constexpr int kLargestRead = 4096;
    static constexpr int kLargestWrite = 48;

    UartSpiBridgeAdapterImpl() = default;
    ~UartSpiBridgeAdapterImpl();
    UartSpiBridgeAdapterImpl(const UartSpiBridgeAdapterImpl&) = delete;
    UartSpiBridgeAdapterImpl& operator=(const UartSpiBridgeAdapterImpl&) = delete;

    // Finds the port when the text is empty (and keeps it there), opens it and
    // reads the board; throws the HostAdapter exceptions.
    void open(std::string& port, std::array<std::uint8_t, 4>& version, int& readLimit,
              int& writeLimit);
    void close();
    bool isOpen() const { return _opened; }

    bool doWriteReg(std::uint8_t reg, const std::uint8_t* data, std::uint32_t length);
    bool doReadReg(std::uint8_t reg, std::uint8_t* data, std::uint32_t length);
    bool readBridgeReg(std::uint8_t reg, std::uint8_t* data, std::uint32_t length);

    // The first cdc_acm port under the device root ("/" unless QB_SYSFS_ROOT
    // names another); empty when there is none.
    static std::string findBridgePort();

private:
    struct ReadTexts;
    bool openPort(const std::string& port, int baud);
    bool readTransfer(std::uint8_t command, std::uint8_t reg, std::uint8_t* data,
                      std::uint32_t length, std::uint32_t firstByteMs, int firstByteTries,
                      const ReadTexts& texts);
    bool verifyAnswer(std::uint8_t command, std::uint8_t reg, std::uint32_t length,
                      const std::uint8_t* answer);
    int writeAll(const std::uint8_t* bytes, int count, std::uint32_t perByteMs,
                 std::uint32_t constantMs, int tries);
    int readAll(std::uint8_t* out, int count, const serial_timeouts& timeouts, int tries);
    int readFirstByte(std::uint8_t* out, std::uint32_t constantMs, int tries);
    int readRest(std::uint8_t* out, int count, std::uint32_t length);
    // A failed transfer may leave its late answer in the input; the next
    // request drops it first, so it is never read as that request's answer.
    void dropStaleInput();
    std::uint8_t* buildHeader(std::uint8_t command, std::uint8_t reg, std::uint32_t length);

    bool _opened = false;
    int _baud = 0;
    int _readLimit = kLargestRead;
    int _writeLimit = kLargestWrite;
    serial_port* _port = nullptr;
    bool _stale = false;
    std::array<std::uint8_t, kHeader + kLargestWrite> _request{};
    std::array<std::uint8_t, kHeader + kLargestRead> _answer{};
};

} // namespace Hub
