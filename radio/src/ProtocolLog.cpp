#include "Tidelink/ProtocolLog.h"

#include <iomanip>

namespace Tidelink
{
namespace
{

const char* const kPodRegisters[] = {"VERSION",     "SAMPLE_PERIOD", "MAGRST_CTRL", "TEST_CTRL",
                                     "TDMA_DELAY",  "EEPROM_OFFSET", "ID",          "RF_CHANNEL",
                                     "RF_CTRL",     "VBATT",         "VTEMP",       "LOWPWR_CTRL",
                                     "EEPROM_CTRL", "ACC_CTRL",      "MAG_CTRL",    "GYR_CTRL"};
constexpr int kFirstPodRegister = 0x80;

const char* const kControllerRegisters[] = {
    "VERSION",      "TDMA_PERIOD", "RF_CHANNEL",  "SLAVE_ADDR_MSB", "SLAVE_ADDR_LSB",
    "PAIRING_CTRL", "TEST",        "EEPROM_DATA", "EEPTROM_CTRL",   "FRAME_MODE",
    "EEPROM_ADDR",  "SYNC_CTRL",   "FWU_VERSION"};

template <std::size_t N>
void writeName(std::ostream& log, const char* const (&names)[N], int first, int address)
{
    const int slot = address - first;
    if (slot >= 0 && slot < static_cast<int>(N))
        log << names[slot];
    else
        writeHex(log, static_cast<unsigned>(address));
}

} // namespace

void writeHexBytes(std::ostream& log, const std::string& bytes)
{
    for (const char byte : bytes)
    {
        log << ':';
        writeHex(log, static_cast<unsigned char>(byte));
    }
}

void writeHex(std::ostream& log, unsigned value)
{
    log << std::hex << std::setfill('0') << std::setw(2) << value;
}

void writeCommandName(std::ostream& log, std::uint8_t code)
{
    switch (code)
    {
    case 2:
        log << "WRITE_SLAVE_REG";
        break;
    case 3:
        log << "READ_SLAVE_REG";
        break;
    case 4:
        log << "WRITE_FPGA_REG";
        break;
    case 5:
        log << "READ_FRGA_REG";
        break;
    default:
        writeHex(log, code);
    }
}

void writePodRegisterName(std::ostream& log, int address)
{
    writeName(log, kPodRegisters, kFirstPodRegister, address);
}

void writeControllerRegisterName(std::ostream& log, int address)
{
    writeName(log, kControllerRegisters, 0, address);
}

void writeRegisterName(std::ostream& log, std::uint8_t code, int address)
{
    if (code == 2 || code == 3)
        writePodRegisterName(log, address);
    else if (code == 4 || code == 5)
        writeControllerRegisterName(log, address);
    else
        writeHex(log, static_cast<unsigned>(address));
}

} // namespace Tidelink
