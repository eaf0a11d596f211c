#include "UartSpiBridgeAdapterImpl.h"

#include "Hub/HostAdapter.h"
#include "Hub/HubPortSearch.h"
#include "Hub/byte_order.h"
#include "Hub/driver_status.h"

#include <algorithm>
#include <cstring>

namespace Hub
{

// The texts of one kind of read request.
struct UartSpiBridgeAdapterImpl::ReadTexts
{
    const char* tooBig;
    const char* writeFailed;
    const char* noAnswer;
    const char* shortAnswer;
    const char* nack;
};

namespace
{

constexpr std::uint8_t kWriteChip = 2;
constexpr std::uint8_t kReadChip = 3;
constexpr std::uint8_t kReadBridge = 5;
constexpr int kFastRate = 2000000;
constexpr int kSlowRate = 921600;
constexpr std::uint32_t kSettleMs = 500;
constexpr std::uint32_t kInfoSize = 15;
// The chip's packets are 14 bytes: a board that reads fewer at once, or
// writes nothing, cannot carry the driver's transfers.
constexpr std::uint32_t kSmallestRead = 14;
const std::uint8_t kSync[4] = {0x55, 0xAA, 0x55, 0xAA};

} // namespace

UartSpiBridgeAdapterImpl::~UartSpiBridgeAdapterImpl()
{
    close();
}

std::string UartSpiBridgeAdapterImpl::findBridgePort()
{
    return findHubAcmPort();
}

void UartSpiBridgeAdapterImpl::open(std::string& port, std::array<std::uint8_t, 4>& version,
                                    int& readLimit, int& writeLimit)
{
    close();
    if (port.empty())
        port = findBridgePort();
    if (port.empty())
    {
        driver_print_message(DRIVER_LOG_ERROR,
                             "UartSpiBridgeAdapterImpl::open() COM Port %s not found",
                             port.c_str());
        throw HostAdapter::NotFoundExcept();
    }
    if (!openPort(port, kFastRate))
        throw HostAdapter::OpenExcept();
    std::uint8_t info[kInfoSize] = {};
    if (!readBridgeReg(0, info, kInfoSize))
    {
        close();
        if (!openPort(port, kSlowRate) || !readBridgeReg(0, info, kInfoSize))
        {
            close();
            throw HostAdapter::TransportExcept();
        }
    }
    std::copy(info + 2, info + 6, version.begin());
    driver_print_message(DRIVER_LOG_INFO, "current spi-bridge-fw-version: %d.%d.%d-%d", info[2],
                         info[3], info[4], info[5]);
    std::uint32_t reads = hub_get_u32_be(info + 7);
    driver_print_message(DRIVER_LOG_DEBUG, "current arduino-fw-serif-max-read-size: %d bytes",
                         static_cast<int>(reads));
    std::uint32_t writes = info[2] == 1 ? reads : hub_get_u32_be(info + 11);
    driver_print_message(DRIVER_LOG_DEBUG, "current arduino-fw-serif-max-write-size: %d bytes",
                         static_cast<int>(writes));
    reads = std::min<std::uint32_t>(reads, kLargestRead);
    writes = std::min<std::uint32_t>(writes, kLargestWrite);
    if (reads < kSmallestRead || writes == 0)
    {
        driver_print_message(DRIVER_LOG_ERROR,
                             "UartSpiBridgeAdapterImpl::open() - unusable transfer limits "
                             "(read %u, write %u)",
                             reads, writes);
        close();
        throw HostAdapter::TransportExcept();
    }
    _readLimit = readLimit = static_cast<int>(reads);
    _writeLimit = writeLimit = static_cast<int>(writes);
}

bool UartSpiBridgeAdapterImpl::openPort(const std::string& port, int baud)
{
    _baud = baud;
    _port = serial_open(port.c_str(), baud, 0, 0);
    if (_port == nullptr)
    {
        driver_print_message(DRIVER_LOG_ERROR,
                             "UartSpiBridgeAdapterImpl::open() fail to open COM Port %s",
                             port.c_str());
        return false;
    }
    os_sleep_ms(kSettleMs);
    serial_purge(_port);
    _stale = false;
    _opened = true;
    return true;
}

void UartSpiBridgeAdapterImpl::close()
{
    if (_port != nullptr)
        serial_close(_port);
    _port = nullptr;
    _opened = false;
}

std::uint8_t* UartSpiBridgeAdapterImpl::buildHeader(std::uint8_t command, std::uint8_t reg,
                                                    std::uint32_t length)
{
    std::memcpy(_request.data(), kSync, 4);
    _request[4] = command;
    _request[5] = reg;
    hub_put_u16_le(&_request[6], static_cast<std::uint16_t>(length));
    return _request.data();
}

bool UartSpiBridgeAdapterImpl::doWriteReg(std::uint8_t reg, const std::uint8_t* data,
                                          std::uint32_t length)
{
    if (length > static_cast<std::uint32_t>(_writeLimit))
    {
        driver_print_message(
            DRIVER_LOG_ERROR,
            "UartSpiBridgeAdapterImpl::doWriteReg() - data length too big (%d > %d)",
            static_cast<int>(length), _writeLimit);
        return false;
    }
    dropStaleInput();
    buildHeader(kWriteChip, reg, length);
    if (length > 0)
        std::memcpy(_request.data() + kHeader, data, length);
    const int size = static_cast<int>(length) + kHeader;
    // Until a matching answer came whole, more of it may still arrive.
    _stale = true;
    if (writeAll(_request.data(), size, 5, 0, 5) < size)
    {
        driver_print_message(DRIVER_LOG_ERROR,
                             "UartSpiBridgeAdapterImpl::doWriteReg() - ERROR serial write");
        return false;
    }
    if (readFirstByte(_answer.data(), 20, 10) < 1)
    {
        driver_print_message(
            DRIVER_LOG_ERROR,
            "UartSpiBridgeAdapterImpl::doWriteReg() - timeout while waiting for ACK");
        return false;
    }
    if (readRest(_answer.data() + 1, kHeader - 1, length) < kHeader - 1)
    {
        driver_print_message(
            DRIVER_LOG_ERROR,
            "UartSpiBridgeAdapterImpl::doWriteReg() - timeout during reception of ACK");
        return false;
    }
    if (!verifyAnswer(kWriteChip, reg, length, _answer.data()))
    {
        driver_print_message(DRIVER_LOG_ERROR,
                             "UartSpiBridgeAdapterImpl::doWriteReg() - ERROR NACK");
        return false;
    }
    _stale = false;
    return true;
}

bool UartSpiBridgeAdapterImpl::doReadReg(std::uint8_t reg, std::uint8_t* data, std::uint32_t length)
{
    static const ReadTexts texts{
        "UartSpiBridgeAdapterImpl::doReadReg() - data length too big (%d > %d)",
        "UartSpiBridgeAdapterImpl::doReadReg() - ERROR serial write",
        "UartSpiBridgeAdapterImpl::doReadReg() - timeout while waiting for answer",
        "UartSpiBridgeAdapterImpl::doReadReg() - timeout while receiving the answer",
        "UartSpiBridgeAdapterImpl::doReadReg() - ERROR NACK"};
    return readTransfer(kReadChip, reg, data, length, 20, 10, texts);
}

bool UartSpiBridgeAdapterImpl::readBridgeReg(std::uint8_t reg, std::uint8_t* data,
                                             std::uint32_t length)
{
    static const ReadTexts texts{
        "UartSpiBridgeAdapterImpl::readBridgeReg() - data length too big (%d > %d)",
        "UartSpiBridgeAdapterImpl::readBridgeReg() - ERROR serial write",
        "UartSpiBridgeAdapterImpl::readBridgeReg() - timeout while waiting for answer",
        "UartSpiBridgeAdapterImpl::readBridgeReg() - timeout while receiving the answer",
        "UartSpiBridgeAdapterImpl::readBridgeReg() - ERROR NACK"};
    return readTransfer(kReadBridge, reg, data, length, 100, 4, texts);
}

bool UartSpiBridgeAdapterImpl::readTransfer(std::uint8_t command, std::uint8_t reg,
                                            std::uint8_t* data, std::uint32_t length,
                                            std::uint32_t firstByteMs, int firstByteTries,
                                            const ReadTexts& texts)
{
    if (length > static_cast<std::uint32_t>(_readLimit))
    {
        driver_print_message(DRIVER_LOG_ERROR, texts.tooBig, static_cast<int>(length), _readLimit);
        return false;
    }
    dropStaleInput();
    _stale = true;
    if (writeAll(buildHeader(command, reg, length), kHeader, 5, 0, 5) < kHeader)
    {
        driver_print_message(DRIVER_LOG_ERROR, "%s", texts.writeFailed);
        return false;
    }
    if (readFirstByte(_answer.data(), firstByteMs, firstByteTries) < 1)
    {
        driver_print_message(DRIVER_LOG_ERROR, "%s", texts.noAnswer);
        return false;
    }
    const int rest = static_cast<int>(length) + kHeader - 1;
    if (readRest(_answer.data() + 1, rest, length) < rest)
    {
        driver_print_message(DRIVER_LOG_ERROR, "%s", texts.shortAnswer);
        return false;
    }
    if (!verifyAnswer(command, reg, length, _answer.data()))
    {
        driver_print_message(DRIVER_LOG_ERROR, "%s", texts.nack);
        return false;
    }
    _stale = false;
    if (length > 0)
        std::memcpy(data, _answer.data() + kHeader, length);
    return true;
}

bool UartSpiBridgeAdapterImpl::verifyAnswer(std::uint8_t command, std::uint8_t reg,
                                            std::uint32_t length, const std::uint8_t* answer)
{
    const std::uint32_t answered = hub_get_u16_le(answer + 6);
    bool good = false;
    if (std::memcmp(answer, kSync, 4) != 0)
        driver_print_message(DRIVER_LOG_ERROR,
                             "UartSpiBridgeAdapterImpl::verifyAnswer() - bad header (got 0x%02x "
                             "0x%02x 0x%02x 0x%02x expected 0x%02x 0x%02x 0x%02x 0x%02x)",
                             answer[0], answer[1], answer[2], answer[3], kSync[0], kSync[1],
                             kSync[2], kSync[3]);
    else if (answer[4] != (command | 0x80))
        driver_print_message(DRIVER_LOG_ERROR,
                             "UartSpiBridgeAdapterImpl::verifyAnswer() - bad command (got 0x%02x "
                             "expected 0x%02x)",
                             answer[4], command | 0x80);
    else if (answer[5] != reg)
        driver_print_message(DRIVER_LOG_ERROR,
                             "UartSpiBridgeAdapterImpl::verifyAnswer() - bad reg (got 0x%02x "
                             "expected 0x%02x)",
                             answer[5], reg);
    else if (answered != length)
        driver_print_message(DRIVER_LOG_ERROR,
                             "UartSpiBridgeAdapterImpl::verifyAnswer() - bad length (got %d "
                             "expected %d)",
                             static_cast<int>(answered), static_cast<int>(length));
    else
        good = true;
    if (!good)
    {
        char text[128];
        hex_dump(answer, kHeader, 8, text, sizeof text);
        driver_print_message(DRIVER_LOG_DEBUG,
                             "UartSpiBridgeAdapterImpl::verifyAnswer() - frame received '%s'",
                             text);
    }
    return good;
}

int UartSpiBridgeAdapterImpl::writeAll(const std::uint8_t* bytes, int count,
                                       std::uint32_t perByteMs, std::uint32_t constantMs, int tries)
{
    serial_timeouts timeouts;
    if (serial_get_timeouts(_port, &timeouts) != 0)
        return -1;
    timeouts.write_per_byte_ms = perByteMs;
    timeouts.write_constant_ms = constantMs;
    if (serial_set_timeouts(_port, &timeouts) != 0)
        return -1;
    int sent = 0;
    for (int i = 0; i < tries && sent < count; ++i)
    {
        const int written = serial_write(_port, bytes + sent, count - sent);
        if (written > 0)
            sent += written;
    }
    return sent;
}

int UartSpiBridgeAdapterImpl::readAll(std::uint8_t* out, int count, const serial_timeouts& wanted,
                                      int tries)
{
    serial_timeouts timeouts;
    if (serial_get_timeouts(_port, &timeouts) != 0)
        return -1;
    timeouts.read_gap_ms = wanted.read_gap_ms;
    timeouts.read_per_byte_ms = wanted.read_per_byte_ms;
    timeouts.read_constant_ms = wanted.read_constant_ms;
    timeouts.read_end_on_data = wanted.read_end_on_data;
    if (serial_set_timeouts(_port, &timeouts) != 0)
        return -1;
    int received = 0;
    for (int i = 0; i < tries && received < count; ++i)
    {
        const int got = serial_read(_port, out + received, count - received);
        if (got > 0)
            received += got;
    }
    return received;
}

int UartSpiBridgeAdapterImpl::readFirstByte(std::uint8_t* out, std::uint32_t constantMs, int tries)
{
    // Returns as soon as a byte is there, else after the constant.
    serial_timeouts timeouts{};
    timeouts.read_constant_ms = constantMs;
    timeouts.read_end_on_data = 1;
    return readAll(out, 1, timeouts, tries);
}

int UartSpiBridgeAdapterImpl::readRest(std::uint8_t* out, int count, std::uint32_t length)
{
    serial_timeouts timeouts{};
    timeouts.read_gap_ms = 10;
    timeouts.read_constant_ms = static_cast<std::uint32_t>(
        (std::uint64_t(length) + 7) * 10000 / std::uint64_t(std::max(_baud, 1)) + 10);
    return readAll(out, count, timeouts, 10);
}

void UartSpiBridgeAdapterImpl::dropStaleInput()
{
    if (_stale && serial_purge_input(_port) == 0)
        _stale = false;
}

} // namespace Hub
